// Injected into every page before its own script runs, in the page's main
// world, right after qwebchannel.js and the line that defines
// __KAVIO_WINDOW_LABEL__. The whole file is wrapped in one function by the
// host, so nothing but window.__KAVIO_BRIDGE__ leaks into the page.
// @ts-check
// Checked against the page's own description of the bridge (web/platform/bridge.ts).
"use strict";

/** @typedef {import("../../../web/platform/bridge").ShellBridge} ShellBridge */
/** @typedef {import("../../../web/platform/bridge").ShellWindow} ShellWindow */
/** @typedef {{ resolve: (value: any) => void, reject: (reason: unknown) => void, command: string }} Waiter */

const label = __KAVIO_WINDOW_LABEL__;
/** @type {Map<string, Set<(payload: any) => void>>} */
const listeners = new Map(); // event name -> Set of handlers
/** @type {Set<(id: string) => void>} */
const trayHandlers = new Set();
/** @type {Map<string, () => void>} */
const shortcutHandlers = new Map(); // accelerator -> handler

/** @type {Map<number, Waiter>} */
const pendingReplies = new Map(); // reply id -> { resolve, reject, command }

/** @type {Promise<KavioHostObject>} */
const hostReady = new Promise((resolve) => {
  new QWebChannel(qt.webChannelTransport, (channel) => {
    const host = channel.objects.kavioHost;
    // Answers of commands that finish their work later (see invoke).
    host.replyArrived.connect((replyId, answerJson) => {
      const waiter = pendingReplies.get(replyId);
      if (!waiter) return;
      pendingReplies.delete(replyId);
      settle(waiter, answerJson);
    });
    host.eventArrived.connect((event, payloadJson) => {
      const payload = payloadJson === "" ? null : JSON.parse(payloadJson);
      deliver(event, payload);
    });
    // The host sends the next event of a paced stream only after this answer,
    // so a busy page gets the newest frame instead of a queue of stale ones.
    host.pacedEventArrived.connect((event, payloadJson, deliveryId) => {
      try {
        deliver(event, JSON.parse(payloadJson));
      } finally {
        host.pacedEventDone(deliveryId);
      }
    });
    resolve(host);
  });
});

/**
 * @param {string} event
 * @param {any} payload
 */
function deliver(event, payload) {
  if (event === "kavio://tray-menu-item") {
    for (const handler of [...trayHandlers]) handler(payload.id);
    return;
  }
  if (event === "kavio://global-shortcut") {
    const handler = shortcutHandlers.get(payload.accelerator);
    if (handler) handler();
    return;
  }
  const handlers = listeners.get(event);
  if (!handlers) return;
  for (const handler of [...handlers]) {
    try {
      handler(payload);
    } catch (error) {
      console.error(error);
    }
  }
}

/**
 * @param {Waiter} waiter
 * @param {string} answerJson
 */
function settle(waiter, answerJson) {
  let answer;
  try {
    answer = JSON.parse(answerJson);
  } catch (error) {
    waiter.reject("the host sent an unreadable answer to " + waiter.command);
    return;
  }
  if (Object.prototype.hasOwnProperty.call(answer, "ok")) waiter.resolve(answer.ok);
  else waiter.reject(answer.error);
}

// Every call settles exactly once: the host answers each invoke with one JSON
// text, {"ok": value} or {"error": text}, or with {"pending": id} when the
// answer follows later as a replyArrived signal with that id.
/**
 * @param {string} command
 * @param {Record<string, unknown>} [args]
 * @returns {Promise<any>}
 */
function invoke(command, args) {
  return hostReady.then(
    (host) =>
      new Promise((resolve, reject) => {
        const waiter = { resolve, reject, command };
        host.invoke(String(command), JSON.stringify(args === undefined ? {} : args), (reply) => {
          let pending = null;
          try {
            pending = JSON.parse(reply).pending;
          } catch (error) {
            // settle reports the unreadable answer.
          }
          if (typeof pending === "number") pendingReplies.set(pending, waiter);
          else settle(waiter, reply);
        });
      }),
  );
}

/**
 * @param {string} event
 * @param {(payload: any) => void} handler
 */
function listen(event, handler) {
  let handlers = listeners.get(event);
  if (!handlers) {
    handlers = new Set();
    listeners.set(event, handlers);
    invoke("plugin:event|listen", { event }).catch((error) => console.error(error));
  }
  handlers.add(handler);
  return () => {
    const current = listeners.get(event);
    if (!current || !current.delete(handler) || current.size > 0) return;
    listeners.delete(event);
    invoke("plugin:event|unlisten", { event }).catch((error) => console.error(error));
  };
}

/**
 * @param {string} targetLabel
 * @returns {ShellWindow}
 */
function windowHandle(targetLabel) {
  /** @type {(name: string, extra?: Record<string, unknown>) => Promise<any>} */
  const op = (name, extra) => invoke("plugin:window|" + name, Object.assign({ label: targetLabel }, extra || {}));
  return Object.freeze(/** @satisfies {ShellWindow} */ ({
    label: targetLabel,
    outerPosition: () => op("outer_position"),
    innerPosition: () => op("inner_position"),
    innerSize: () => op("inner_size"),
    outerSize: () => op("outer_size"),
    scaleFactor: () => op("scale_factor"),
    currentMonitor: () => op("current_monitor"),
    isVisible: () => op("is_visible"),
    isMaximized: () => op("is_maximized"),
    isFullscreen: () => op("is_fullscreen"),
    title: () => op("title"),
    show: () => op("show"),
    hide: () => op("hide"),
    hideOnceShown: (shownLabel) => op("hide_once_shown", { shown: shownLabel }),
    toggleMaximize: () => op("toggle_maximize"),
    maximize: () => op("maximize"),
    unmaximize: () => op("unmaximize"),
    setSize: (size) => op("set_size", { width: size.width, height: size.height, unit: size.unit }),
    setPosition: (position) => op("set_position", { x: position.x, y: position.y }),
    setAlwaysOnTop: (onTop) => op("set_always_on_top", { value: !!onTop }),
    setFocus: () => op("set_focus"),
    setFullscreen: (fullscreen) => op("set_fullscreen", { value: !!fullscreen }),
    setShadow: (shadow) => op("set_shadow", { value: !!shadow }),
    startDragging: () => op("start_dragging"),
  }));
}

const allowedLinkSchemes = ["http:", "https:", "mailto:", "tel:"];

// Links meant for a new window (target _blank, or Ctrl/Shift held) go to the
// system browser; the webview itself never leaves the app.
document.addEventListener(
  "click",
  (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    /** @type {HTMLAnchorElement | null} */
    const link = event.target instanceof Element ? event.target.closest("a[href]") : null;
    if (!link) return;
    const wantsNewWindow = link.target === "_blank" || event.ctrlKey || event.shiftKey;
    if (!wantsNewWindow) return;
    let url;
    try {
      url = new URL(link.href, document.baseURI);
    } catch (error) {
      return;
    }
    if (!allowedLinkSchemes.includes(url.protocol)) return;
    event.preventDefault();
    invoke("plugin:opener|open_url", { url: url.href }).catch((error) => console.error(error));
  },
  true,
);

window.__KAVIO_BRIDGE__ = Object.freeze(/** @satisfies {ShellBridge} */ ({
  label,
  invoke,
  listen,
  emit: (event, payload) => invoke("plugin:event|emit", { event, payload: payload === undefined ? null : payload }),
  emitTo: (target, event, payload) =>
    invoke("plugin:event|emit_to", { target, event, payload: payload === undefined ? null : payload }),
  fileUrl: (path) => location.origin + "/local-file/" + encodeURIComponent(path),
  colorScheme: () => invoke("plugin:appearance|color_scheme"),
  currentWindow: () => windowHandle(label),
  windowByLabel: (target) => windowHandle(target),
  tray: Object.freeze(/** @satisfies {ShellBridge["tray"]} */ ({
    set: (options) =>
      invoke("plugin:tray|set", {
        tooltip: options.tooltip,
        menu: options.menu,
        look: options.look,
        menuOnLeftClick: options.menuOnLeftClick,
      }),
    remove: () => invoke("plugin:tray|remove"),
    onMenuItem: (handler) => {
      trayHandlers.add(handler);
      return () => trayHandlers.delete(handler);
    },
  })),
  shortcuts: Object.freeze(/** @satisfies {ShellBridge["shortcuts"]} */ ({
    register: (accelerator, handler) =>
      invoke("plugin:shortcut|register", { accelerator }).then(() => {
        shortcutHandlers.set(accelerator, handler);
      }),
    unregister: (accelerator) =>
      invoke("plugin:shortcut|unregister", { accelerator }).then(() => {
        shortcutHandlers.delete(accelerator);
      }),
    unregisterAll: () =>
      invoke("plugin:shortcut|unregister_all").then(() => {
        shortcutHandlers.clear();
      }),
    isRegistered: (accelerator) => invoke("plugin:shortcut|is_registered", { accelerator }),
  })),
  opener: Object.freeze(/** @satisfies {ShellBridge["opener"]} */ ({
    openUrl: (url) => invoke("plugin:opener|open_url", { url }),
    openPath: (path) => invoke("plugin:opener|open_path", { path }),
    revealItemInDir: (path) => invoke("plugin:opener|reveal_item_in_dir", { path }),
  })),
}));
