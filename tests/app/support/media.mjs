// What ffprobe and ffmpeg say about a saved recording.
import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = promisify(execFile);

export async function probe(file) {
  const { stdout } = await run("ffprobe", ["-v", "error", "-show_streams", "-show_format", "-show_chapters",
    "-of", "json", file], { maxBuffer: 16 << 20 });
  return JSON.parse(stdout);
}

// The presentation times of the video's frames, in seconds, in order.
export async function videoFrameTimes(file) {
  const { stdout } = await run("ffprobe", ["-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time",
    "-of", "csv=p=0", file], { maxBuffer: 64 << 20 });
  return stdout.trim().split("\n").filter(Boolean).map(Number).sort((a, b) => a - b);
}

// One frame at `seconds` as RGB; pixel(x, y) gives [r, g, b].
export async function frameAt(file, seconds) {
  const { streams } = await probe(file);
  const video = streams.find((stream) => stream.codec_type === "video");
  const { stdout } = await run("ffmpeg", ["-v", "error", "-ss", String(seconds), "-i", file, "-frames:v", "1",
    "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], { encoding: "buffer", maxBuffer: 64 << 20 });
  return {
    width: video.width,
    height: video.height,
    pixel: (x, y) => [...stdout.subarray((y * video.width + x) * 3, (y * video.width + x) * 3 + 3)],
  };
}

// The sound as mono 48 kHz samples.
export async function soundOf(file) {
  const { stdout } = await run("ffmpeg", ["-v", "error", "-i", file, "-map", "0:a:0", "-ac", "1", "-ar", "48000",
    "-f", "f32le", "-"], { encoding: "buffer", maxBuffer: 256 << 20 });
  return new Float32Array(stdout.buffer, stdout.byteOffset, stdout.length / 4);
}

// Root-mean-square level of every `windowSeconds` of the sound.
export function levels(samples, windowSeconds = 0.05) {
  const size = Math.round(48000 * windowSeconds);
  const result = [];
  for (let start = 0; start + size <= samples.length; start += size) {
    let sum = 0;
    for (let i = start; i < start + size; i += 1) sum += samples[i] * samples[i];
    result.push(Math.sqrt(sum / size));
  }
  return result;
}

// What `ffmpeg -v error -i F -f null -` prints: nothing for a file that decodes cleanly.
export async function decodeErrors(file) {
  const { stdout, stderr } = await run("ffmpeg", ["-v", "error", "-i", file, "-f", "null", "-"], { maxBuffer: 16 << 20 });
  return (stdout + stderr).trim();
}
