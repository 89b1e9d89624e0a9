import { loadUrlBytes, type BytesRequest } from "./loadUrlBytes";

type Outcome = { readonly status: number; readonly response: unknown } | "network error";

/** A request that answers as told once sent, and remembers how it was opened. */
function answering(outcome: Outcome) {
  const opened: string[] = [];
  const request = {
    status: 0,
    response: null as unknown,
    responseType: "" as XMLHttpRequestResponseType,
    onload: null as BytesRequest["onload"],
    onerror: null as BytesRequest["onerror"],
    open(method: string, url: string) {
      opened.push(`${method} ${url}`);
    },
    send() {
      queueMicrotask(() => {
        if (outcome === "network error") {
          request.onerror?.call(request as unknown as XMLHttpRequest, new ProgressEvent("error"));
          return;
        }
        request.status = outcome.status;
        request.response = outcome.response;
        request.onload?.call(request as unknown as XMLHttpRequest, new ProgressEvent("load"));
      });
    },
  };
  return { create: () => request as unknown as BytesRequest, opened, request };
}

const URL_OF_FILE = "kavio://app/local-file/home/ana/take.webm";

describe("loadUrlBytes", () => {
  it.each([
    ["a custom scheme, which answers without a status", 0],
    ["an HTTP success", 200],
  ])("reads the bytes as an array buffer from %s", async (_name, status) => {
    const bytes = new Uint8Array([1, 2, 3]).buffer;
    const fake = answering({ status, response: bytes });
    await expect(loadUrlBytes(URL_OF_FILE, fake.create)).resolves.toBe(bytes);
    expect(fake.opened).toEqual([`GET ${URL_OF_FILE}`]);
    expect(fake.request.responseType).toBe("arraybuffer");
  });

  it.each([
    ["an HTTP error", { status: 404, response: new ArrayBuffer(0) }],
    ["an answer without bytes", { status: 0, response: null }],
    ["a failed request", "network error"],
  ] as const)("fails on %s, naming the URL", async (_name, outcome) => {
    await expect(loadUrlBytes(URL_OF_FILE, answering(outcome).create)).rejects.toThrow(URL_OF_FILE);
  });
});
