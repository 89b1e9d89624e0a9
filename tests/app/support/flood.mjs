// Run as another user by tests/app/security.test.mjs: keeps COUNT idle TCP
// connections open to PORT on the loopback address, opening a new one for
// each that the server closes, until killed. Prints how many it has opened
// in all, once a second.
import { connect } from "node:net";

const port = Number(process.argv[2]);
const count = Number(process.argv[3]);
let opened = 0;

function open() {
  opened += 1;
  const socket = connect({ port, host: "127.0.0.1" });
  socket.on("error", () => undefined);
  // Whatever the server does, another connection takes this one's place.
  socket.on("close", () => setTimeout(open, 10));
}

for (let index = 0; index < count; index += 1) open();
setInterval(() => console.log(`opened ${opened}`), 1_000);
