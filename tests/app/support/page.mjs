// Acting on a page as a person would, failing the test when a button is not
// there to press.
import assert from "node:assert/strict";

export const pageText = (page) => page.text();

// Clicks the enabled button whose accessible name matches `pattern`.
export async function clickButton(page, pattern) {
  assert.ok(await page.clickButton(pattern), `a button matching ${pattern}`);
}
