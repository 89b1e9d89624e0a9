// A private PulseAudio server for the app under test: one output, a null
// sink whose monitor is the system audio, and a silent microphone as the
// default input. Tones are played into the output with paplay.
import { spawn, execFile } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { waitFor } from "./x11.mjs";

const run = promisify(execFile);

export class PulseServer {
  static async start() {
    const folder = mkdtempSync(join(tmpdir(), "kavio-pulse-"));
    const socket = join(folder, "native");
    const server = spawn("pulseaudio", [
      "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes", "--log-level=error",
      "-L", `module-native-protocol-unix socket=${socket} auth-anonymous=1`,
      "-L", "module-null-sink sink_name=kavio_speakers rate=48000",
      "-L", "module-null-source source_name=kavio_microphone",
    ], { stdio: "ignore", env: { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder } });
    const pulse = new PulseServer(folder, server, `unix:${socket}`);
    await waitFor(() => pulse.pactl(["info"]).then(() => true), { timeout: 10_000, what: "the PulseAudio server" });
    await pulse.pactl(["set-default-sink", "kavio_speakers"]);
    await pulse.pactl(["set-default-source", "kavio_microphone"]);
    return pulse;
  }

  constructor(folder, server, address) {
    this.folder = folder;
    this.server = server;
    this.env = { PULSE_SERVER: address };
  }

  pactl(args) {
    return run("pactl", args, { env: { ...process.env, ...this.env }, timeout: 10_000 });
  }

  // Plays `seconds` of a sine at `frequency` Hz into the output; resolves when it has played.
  async playTone({ seconds = 2, frequency = 1000 } = {}) {
    const rate = 48000;
    const samples = new Int16Array(Math.round(rate * seconds));
    for (let i = 0; i < samples.length; i += 1) samples[i] = Math.round(12000 * Math.sin((2 * Math.PI * frequency * i) / rate));
    const file = join(this.folder, `tone-${frequency}.raw`);
    writeFileSync(file, Buffer.from(samples.buffer));
    await run("paplay", ["--raw", "--rate=48000", "--channels=1", "--format=s16le", "--latency-msec=20", file],
      { env: { ...process.env, ...this.env }, timeout: 30_000 });
  }

  async stop() {
    this.server.kill("SIGTERM");
    await new Promise((resolve) => this.server.once("exit", resolve).once("error", resolve));
    rmSync(this.folder, { recursive: true, force: true });
  }
}
