import { act, renderHook, waitFor } from "@testing-library/react";
import { StrictMode, type ReactNode } from "react";
import { createProject } from "../model/project";
import { makeSegment } from "../model/testing/fixtures";
import type { StoredProject } from "../model/project";
import { deferred, makeRecording, memoryStorage } from "./testing";
import { useStudioProject } from "./useStudioProject";
import type { StudioRecording } from "./types";

describe("useStudioProject", () => {
  it("loads the project and re-renders after each operation", async () => {
    const storage = memoryStorage();
    const { result } = renderHook(() => useStudioProject(makeRecording({ duration: "01:05" }), 65, { storage }), {
      wrapper: ({ children }: { children: ReactNode }) => <StrictMode>{children}</StrictMode>,
    });
    expect(result.current).toMatchObject({ project: null, isLoading: true });
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    expect(result.current.selectedSegmentId).toBe(result.current.project!.segments[0].id);

    act(() => result.current.addTextLayer("Title", 62));
    expect(result.current.project!.textLayers[0]).toMatchObject({ content: "Title", end: 65 });
    expect(result.current.canUndo).toBe(true);
    act(() => result.current.undo());
    expect(result.current.project!.textLayers).toEqual([]);
  });

  it("clamps operations to the duration it is given", async () => {
    const storage = memoryStorage();
    const { result, rerender } = renderHook(
      ({ duration }) => useStudioProject(makeRecording({ duration: "01:05" }), duration, { storage }),
      { initialProps: { duration: 65 } },
    );
    await waitFor(() => expect(result.current.isLoading).toBe(false));
    rerender({ duration: 65.5 });
    act(() => result.current.addCaption("Words", 65));
    expect(result.current.project!.captions[0]).toMatchObject({ start: 65, end: 65.5 });
  });

  it("starts afresh for another recording and never applies the old recording's late load", async () => {
    const slowLoad = deferred<StoredProject>();
    const storage = memoryStorage();
    const normalLoad = storage.loadOrCreateProject;
    storage.loadOrCreateProject = (id, ...rest) => (id === "slow" ? slowLoad.promise : normalLoad(id, ...rest));
    const { result, rerender } = renderHook(
      ({ recording }: { recording: StudioRecording }) => useStudioProject(recording, 10, { storage }),
      { initialProps: { recording: makeRecording({ id: "slow" }) } },
    );
    rerender({ recording: makeRecording({ id: "fast" }) });
    await waitFor(() => expect(result.current.project?.recordingId).toBe("fast"));
    await act(async () => slowLoad.resolve({ ...createProject("slow", 10), segments: [makeSegment(0, 1)] }));
    expect(result.current.project?.recordingId).toBe("fast");
  });
});
