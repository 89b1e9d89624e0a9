// A stand-in for the host's loopback receiver: records each POST and answers
// from a script, so tests can check offsets, headers and slice contents.
import { vi } from "vitest";

export type SentSlice = { url: string; method: string; headers: Record<string, string>; body: Blob };

/** `received`: the byte count the host reports it holds (X-Kavio-Received). */
export type SliceAnswer = { status: number; text?: string; received?: number } | Error;

/** Answers each POST in turn from `answers`; once they run out, with 200. */
export function stubLoopbackFetch(answers: SliceAnswer[] = []) {
  const sent: SentSlice[] = [];
  const fetchStub = vi.fn(async (url: string, init: RequestInit) => {
    sent.push({
      url,
      method: String(init.method),
      headers: init.headers as Record<string, string>,
      body: init.body as Blob,
    });
    const answer = answers[sent.length - 1] ?? { status: 200 };
    if (answer instanceof Error) throw answer;
    const headers = new Headers();
    if (answer.received !== undefined) headers.set("X-Kavio-Received", String(answer.received));
    return {
      ok: answer.status >= 200 && answer.status < 300,
      status: answer.status,
      headers,
      text: async () => answer.text ?? "",
    } as Response;
  });
  vi.stubGlobal("fetch", fetchStub);
  return { sent, fetchStub };
}

/** jsdom's Blob has no arrayBuffer(); FileReader reads it. */
export function bytesOf(blob: Blob): Promise<number[]> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(Array.from(new Uint8Array(reader.result as ArrayBuffer)));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
}
