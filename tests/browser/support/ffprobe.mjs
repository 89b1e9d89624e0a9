// What ffprobe sees in a recorded file: container, streams and video frames.
import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = promisify(execFile);

export async function probeRecording(file) {
  const { stdout, stderr } = await run(
    "ffprobe",
    ["-v", "error", "-count_frames", "-show_entries", "format=format_name:stream=codec_type,codec_name,nb_read_frames,width,height", "-of", "json", file],
    { maxBuffer: 16 * 1024 * 1024 },
  );
  const report = JSON.parse(stdout);
  const { stdout: times } = await run("ffprobe", ["-v", "error", "-select_streams", "v:0", "-show_entries", "frame=pts_time", "-of", "csv=p=0", file], {
    maxBuffer: 16 * 1024 * 1024,
  });
  const frameTimes = times.split("\n").map(Number).filter((time) => Number.isFinite(time) && time > 0);
  const streams = report.streams ?? [];
  return {
    formatName: report.format?.format_name ?? "",
    decodeErrors: stderr.trim(),
    video: streams.filter((stream) => stream.codec_type === "video"),
    audio: streams.filter((stream) => stream.codec_type === "audio"),
    lastFrameTime: frameTimes.length ? Math.max(...frameTimes) : 0,
  };
}
