// Acting on a page as a person would, failing the test when a button is not
// there to press.
import { waitFor } from "./x11.mjs";

export const pageText = (page) => page.text();

// Clicks the enabled button whose accessible name matches `pattern`, inside
// `within` (a page expression). A button can be disabled for a moment while
// its page settles (the recorder's start waits for the save folder), so this
// waits a little for it, as a person would, before failing the test.
export async function clickButton(page, pattern, within = "document", { ignoreCase = false, timeout = 10_000 } = {}) {
  await waitFor(() => page.clickButton(pattern, within, ignoreCase ? "i" : ""), {
    timeout,
    what: `a button matching ${pattern}`,
  });
}

// Waits for `text` in the page; a timeout names what the page showed instead.
export async function waitForText(page, text, { timeout = 20_000, what = `"${text}"` } = {}) {
  try {
    await waitFor(async () => (await pageText(page)).includes(text), { timeout, what });
  } catch (error) {
    throw new Error(`${error.message}; the page shows: ${(await pageText(page).catch(() => "")).slice(0, 400)}`);
  }
}
