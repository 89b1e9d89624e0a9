import { renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, uninstallFakeBridge } from "../../platform/testing/fakeBridge";
import { useRecordingController } from "./useRecordingController";

const entry = (id: string, folder: string) => ({
  id,
  name: id,
  file_name: `${id}.webm`,
  file_path: `${folder}/${id}.webm`,
  duration: "00:01",
  size_mb: "0.1",
  date: "2026-12-01T10:00:00.000Z",
  chapters: [],
});

afterEach(() => uninstallFakeBridge());

describe("useRecordingController", () => {
  it("shows the recordings of the current save folder and follows folder changes", async () => {
    const host = installFakeBridge({
      commands: { list_recordings: (args) => [entry(`in-${String(args.folder).slice(1)}`, String(args.folder))] },
    });
    const onReady = () => undefined;
    const { result, rerender } = renderHook(({ folder }) => useRecordingController(folder, onReady), {
      initialProps: { folder: "" },
    });
    expect(result.current.state).toBe("idle");
    expect(host.argsOf("list_recordings")).toEqual([]);

    rerender({ folder: "/videos" });
    await waitFor(() => expect(result.current.recordings.map((recording) => recording.id)).toEqual(["in-videos"]));
    rerender({ folder: "/usb" });
    await waitFor(() => expect(result.current.recordings.map((recording) => recording.id)).toEqual(["in-usb"]));
    expect(result.current.formatTime(61_000)).toBe("01:01");
  });
});
