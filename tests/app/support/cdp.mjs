// A small Chrome DevTools Protocol client for the app's own pages. Qt
// WebEngine exposes each page on its remote-debugging port; Playwright's
// browser-level connection needs browser-context commands that Qt does not
// offer, so the tests talk to the pages directly.
import { createRequire } from "node:module";

const require = createRequire(new URL("../../../web/package.json", import.meta.url));
const WebSocket = require("ws");

export async function listPageTargets(port) {
  const response = await fetch(`http://127.0.0.1:${port}/json/list`);
  const targets = await response.json();
  return targets.filter((target) => target.type === "page");
}

export class PageSession {
  static connect(webSocketUrl) {
    return new Promise((resolve, reject) => {
      const socket = new WebSocket(webSocketUrl, { perMessageDeflate: false, maxPayload: 512 * 1024 * 1024 });
      socket.once("open", () => resolve(new PageSession(socket)));
      socket.once("error", reject);
    });
  }

  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    socket.on("message", (data) => {
      const message = JSON.parse(data.toString());
      const waiter = message.id !== undefined && this.pending.get(message.id);
      if (!waiter) return;
      this.pending.delete(message.id);
      if (message.error) waiter.reject(new Error(message.error.message));
      else waiter.resolve(message.result);
    });
    socket.on("close", () => {
      for (const waiter of this.pending.values()) waiter.reject(new Error("page connection closed"));
      this.pending.clear();
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  // Evaluates `expression` (awaiting a promise) and returns its JSON value.
  // A thrown error or rejection becomes a rejected promise with its text.
  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", {
      expression,
      awaitPromise: true,
      returnByValue: true,
      userGesture: true,
    });
    if (result.exceptionDetails) {
      const detail = result.exceptionDetails.exception;
      throw new Error(detail?.description ?? detail?.value ?? result.exceptionDetails.text);
    }
    return result.result.value;
  }

  // Evaluates an async function body with `args` bound as JSON.
  call(functionBody, args = {}) {
    return this.evaluate(`(async (args) => { ${functionBody} })(${JSON.stringify(args)})`);
  }

  text() {
    return this.evaluate("document.body.innerText");
  }

  // Clicks the first enabled button whose accessible name (aria-label, else
  // its text) matches `pattern`, a regular expression source; false when
  // there is none. `within` is an expression for the element to search.
  clickButton(pattern, within = "document", flags = "") {
    return this.call(`
      const pattern = new RegExp(args.pattern, args.flags);
      const button = [...${within}.querySelectorAll("button")].find((b) => pattern.test((b.getAttribute("aria-label") ?? b.textContent).trim()));
      if (!button || button.disabled) return false;
      button.click();
      return true;`, { pattern, flags });
  }

  close() {
    this.socket.close();
  }
}
