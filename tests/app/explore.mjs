import { RunningApp } from "./support/app.mjs";
import { VirtualDisplay, sleep } from "./support/x11.mjs";
const display = await VirtualDisplay.start({ windowManager: true, compositor: true });
const app = await RunningApp.start(display, { env: { KAVIO_CONSOLE: "1" } });
await sleep(2000);
const main = app.page("main");
console.log(await main.call(`
  const button = [...document.querySelectorAll("button")].find(b => b.textContent.includes("Start Recording"));
  button.click(); return button.disabled;`));
for (let i = 0; i < 8; i++) {
  await sleep(1000);
  const pos = await main.evaluate("window.__KAVIO_BRIDGE__.currentWindow().outerPosition()");
  const pill = await app.page("control-pill").evaluate("({vis: 0, text: document.body.innerText.slice(0,80)})");
  const pillVisible = await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('control-pill').isVisible()");
  const pillPos = await main.evaluate("window.__KAVIO_BRIDGE__.windowByLabel('control-pill').outerPosition()");
  console.log(i, JSON.stringify(pos), pillVisible, JSON.stringify(pillPos), JSON.stringify(pill.text));
}
await display.screenshot("/tmp/shots/recording.png");
// pause via pill
console.log(await app.page("control-pill").call(`const b=[...document.querySelectorAll("button")].map(b=>b.getAttribute("aria-label")||b.textContent); return b;`));
await app.page("control-pill").call(`const b=[...document.querySelectorAll("button")].find(b=>/pause/i.test(b.getAttribute("aria-label")||"")); b && b.click(); return !!b;`);
await sleep(1500);
await display.screenshot("/tmp/shots/paused.png");
await app.page("control-pill").call(`const b=[...document.querySelectorAll("button")].find(b=>/finish|stop/i.test(b.getAttribute("aria-label")||b.textContent)); b && b.click(); return !!b;`);
await sleep(4000);
await display.screenshot("/tmp/shots/after.png");
console.log(await main.evaluate("document.body.innerText.slice(0,500)"));
console.log(app.output.split("\n").filter(l => l.startsWith("[page]")).slice(-20).join("\n"));
await app.stop(); await display.stop();
