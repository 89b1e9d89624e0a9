// Acting on a page as a person would: reading its text, pressing its buttons.
import assert from "node:assert/strict";

export const pageText = (page) => page.evaluate("document.body.innerText");

// Clicks the enabled button whose accessible label (or text) matches `pattern`.
export async function clickButton(page, pattern) {
  const found = await page.call(`
    const pattern = new RegExp(args.pattern, "i");
    const button = [...document.querySelectorAll("button")].find((b) => pattern.test(b.getAttribute("aria-label") || b.textContent));
    if (!button || button.disabled) return false;
    button.click();
    return true;`, { pattern });
  assert.ok(found, `a button matching ${pattern}`);
}
