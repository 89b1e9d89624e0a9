// Reads the bytes behind a URL the page can load, such as a recording's file
// URL. The shell's webview has no fetch() for its own custom schemes ("URL
// scheme is not supported"), but it serves them to XMLHttpRequest.

/** The part of XMLHttpRequest used here, so tests can stand in for it. */
export type BytesRequest = Pick<
  XMLHttpRequest,
  "open" | "send" | "status" | "response" | "responseType" | "onload" | "onerror"
>;

/** Fails with an error that names the URL when the request fails or answers with an HTTP error. */
export function loadUrlBytes(
  url: string,
  createRequest: () => BytesRequest = () => new XMLHttpRequest(),
): Promise<ArrayBuffer> {
  return new Promise((resolve, reject) => {
    const request = createRequest();
    request.open("GET", url);
    request.responseType = "arraybuffer";
    request.onload = () => {
      // Non-HTTP schemes answer without a status (0); HTTP ones must succeed.
      const failed = request.status !== 0 && (request.status < 200 || request.status >= 300);
      if (failed || !(request.response instanceof ArrayBuffer)) {
        reject(new Error(`could not read ${url} (status ${request.status})`));
      } else {
        resolve(request.response);
      }
    };
    request.onerror = () => reject(new Error(`could not read ${url}`));
    request.send();
  });
}
