import { act, renderHook } from "@testing-library/react";
import type { SavedRecording } from "../../../recordings/types";
import { makeProject, makeSegment } from "../../model/testing/fixtures";
import type { StudioProject } from "../../model/types";
import { pageExportRoute, type ExportRoute, type PageRouteServices } from "../../export/exportRoutes";
import { ExportCancelled, type ExportEvents } from "../../export/hostExport";
import { useStudioExport } from "./useStudioExport";

interface Deferred<T> {
  promise: Promise<T>;
  resolve: (value: T) => void;
  reject: (error: unknown) => void;
}

function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const video = document.createElement("video");
const project: StudioProject = makeProject({
  segments: [makeSegment(0, 60), makeSegment(120, 150)],
  chapters: [{ id: "c1", label: "Start", time: 75 }],
});

interface SetUpOptions {
  saveFolder?: string;
  project?: StudioProject | null;
  video?: HTMLVideoElement | null;
  route?: ExportRoute;
}

function setUp(overrides: SetUpOptions = {}) {
  const rendering = deferred<Blob>();
  const saving = deferred<SavedRecording>();
  const services: PageRouteServices = {
    loadMedia: async () => [],
    render: vi.fn(() => rendering.promise),
    save: vi.fn(() => saving.promise),
    now: () => new Date("2026-12-15T08:00:00Z"),
  };
  const pausePreview = vi.fn();
  const onExported = vi.fn();
  const hook = renderHook(() =>
    useStudioExport({
      video: overrides.video === undefined ? video : overrides.video,
      source: "/home/ana/Kavio/Demo.webm",
      project: overrides.project === undefined ? project : overrides.project,
      saveFolder: overrides.saveFolder ?? "/home/ana/Kavio",
      pausePreview,
      onExported,
      route: overrides.route ?? pageExportRoute(services),
      newId: () => "export-1",
    }),
  );
  act(() => hook.result.current.openDialog());
  return { hook, rendering, saving, services, pausePreview, onExported };
}

/** A route like the host's: it can be stopped, and reports its own progress. */
function stoppableRoute() {
  const saved = deferred<SavedRecording>();
  let events: ExportEvents | null = null;
  const cancel = vi.fn(() => saved.reject(new ExportCancelled()));
  const route: ExportRoute = {
    drivesVideo: false,
    start: vi.fn((_job, given) => {
      events = given;
      return { saved: saved.promise, cancel };
    }),
  };
  return { route, saved, cancel, events: () => events! };
}

describe("useStudioExport", () => {
  it("renders, saves a new entry into the save folder and hands the saved recording on", async () => {
    const { hook, rendering, saving, services, pausePreview, onExported } = setUp();
    act(() => hook.result.current.confirm("Cut", "720p"));
    expect(hook.result.current).toMatchObject({ phase: "exporting", progress: 0, busy: true });
    expect(pausePreview).toHaveBeenCalledWith(true);
    expect(hook.result.current.cancel).toBeUndefined();
    // The route reads the imported files from storage before it renders.
    await act(async () => undefined);
    const request = vi.mocked(services.render).mock.calls[0][1];
    expect(request).toMatchObject({ preset: "720p", segments: project.segments, muted: project.muted });

    act(() => request.onProgress(0.4));
    expect(hook.result.current.progress).toBe(0.4);

    await act(async () => rendering.resolve(new Blob(["webm"], { type: "video/webm" })));
    expect(hook.result.current.phase).toBe("saving");
    const [folder, entry] = vi.mocked(services.save).mock.calls[0];
    expect(folder).toBe("/home/ana/Kavio");
    expect(entry).toMatchObject({ id: "export-1", name: "Cut", duration: "01:30", sizeMB: "0.0" });
    // The chapter at 75 s lies in a cut part of the source.
    expect(entry.chapters).toEqual([]);

    const saved = { ...entry, filePath: "/home/ana/Kavio/Cut.webm", url: "file:///home/ana/Kavio/Cut.webm" };
    await act(async () => saving.resolve(saved));
    expect(hook.result.current).toMatchObject({ phase: "done", progress: 1, busy: false });
    expect(onExported).toHaveBeenCalledWith(saved);
  });

  it.each([
    ["without a save folder", { saveFolder: "" }],
    ["without a project", { project: null }],
    ["without the source video", { video: null }],
  ])("does nothing %s", (_name, overrides) => {
    const { hook, services } = setUp(overrides);
    act(() => hook.result.current.confirm("Cut", "1080p"));
    expect(hook.result.current.phase).toBe("idle");
    expect(hook.result.current.open).toBe(true);
    expect(services.render).not.toHaveBeenCalled();
  });

  it.each([
    [
      "capture is unavailable",
      "render",
      "captureStreamUnavailable",
      "This browser cannot render exports here. Download the original or try Chrome or Edge.",
    ],
    ["the recorder fails", "render", "recorderError", "Export failed. Try again or download the original recording."],
    ["the host refuses the file", "save", "disk full", "Export failed. Try again or download the original recording."],
  ] as const)("when %s the form returns with the message", async (_name, stage, code, message) => {
    const { hook, rendering, saving, onExported } = setUp();
    act(() => hook.result.current.confirm("Cut", "1080p"));
    if (stage === "render") {
      await act(async () => rendering.reject(new Error(code)));
    } else {
      await act(async () => rendering.resolve(new Blob(["webm"])));
      await act(async () => saving.reject(new Error(code)));
    }
    expect(hook.result.current).toMatchObject({ phase: "error", errorMessage: message, open: true });
    expect(onExported).not.toHaveBeenCalled();

    act(() => hook.result.current.closeDialog());
    expect(hook.result.current).toMatchObject({ phase: "idle", open: false });
  });

  it("cannot be closed or started twice while rendering", async () => {
    const { hook, services } = setUp();
    act(() => hook.result.current.confirm("Cut", "1080p"));
    act(() => hook.result.current.confirm("Again", "1080p"));
    act(() => hook.result.current.closeDialog());
    await act(async () => undefined);
    expect(services.render).toHaveBeenCalledTimes(1);
    expect(hook.result.current).toMatchObject({ open: true, phase: "exporting" });
  });

  it("opening again clears an earlier failure", async () => {
    const { hook, rendering } = setUp();
    act(() => hook.result.current.confirm("Cut", "1080p"));
    await act(async () => rendering.reject(new Error("recorderError")));
    act(() => hook.result.current.closeDialog());
    act(() => hook.result.current.openDialog());
    expect(hook.result.current).toMatchObject({ open: true, phase: "idle", errorMessage: "" });
  });

  it("stops a render that can be stopped and returns to the form without a message", async () => {
    const { route, saved, cancel, events } = stoppableRoute();
    const { hook, pausePreview, onExported } = setUp({ route });
    act(() => hook.result.current.confirm("Cut", "1080p"));
    expect(pausePreview).toHaveBeenCalledWith(false);
    expect(vi.mocked(route.start).mock.calls[0][0]).toMatchObject({
      source: "/home/ana/Kavio/Demo.webm",
      id: "export-1",
    });
    act(() => events().onProgress(0.3));
    expect(hook.result.current.progress).toBe(0.3);

    await act(async () => hook.result.current.cancel!());
    expect(cancel).toHaveBeenCalledTimes(1);
    await act(async () => saved.promise.catch(() => undefined));
    expect(hook.result.current).toMatchObject({ phase: "idle", errorMessage: "", open: true, busy: false });
    expect(hook.result.current.cancel).toBeUndefined();
    expect(onExported).not.toHaveBeenCalled();
  });

  it("offers no stop once the render is done and the result is being saved", () => {
    const { route, events } = stoppableRoute();
    const { hook } = setUp({ route });
    act(() => hook.result.current.confirm("Cut", "1080p"));
    expect(hook.result.current.cancel).toBeDefined();
    act(() => events().onSaving());
    expect(hook.result.current).toMatchObject({ phase: "saving", cancel: undefined });
  });
});
