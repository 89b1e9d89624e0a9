// What the page's world holds when the host injects its bridge script
// (src/shell/qt/bridge.js): Qt's web channel and the window's label. Only the
// injected script uses these; the front end reaches the host through
// shellBridge() in bridge.ts.

/** The host object the shell registers on the web channel as "kavioHost". */
interface KavioHostObject {
  /** Answers with one JSON text: {"ok": value}, {"error": text} or {"pending": id}. */
  invoke(command: string, argsJson: string, reply: (answerJson: string) => void): void;
  pacedEventDone(deliveryId: number): void;
  replyArrived: QtSignal<[replyId: number, answerJson: string]>;
  eventArrived: QtSignal<[event: string, payloadJson: string]>;
  pacedEventArrived: QtSignal<[event: string, payloadJson: string, deliveryId: number]>;
}

interface QtSignal<Args extends unknown[]> {
  connect(handler: (...args: Args) => void): void;
}

declare class QWebChannel {
  constructor(transport: unknown, ready: (channel: { objects: { kavioHost: KavioHostObject } }) => void);
}

declare const qt: { webChannelTransport: unknown };

/** The label of the window the page is loaded in, written by the host before the script. */
declare const __KAVIO_WINDOW_LABEL__: string;
