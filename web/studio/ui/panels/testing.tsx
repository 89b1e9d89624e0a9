// Renders panels over a real project store (memory storage), so tests drive
// the same operations the editor uses and assert on the project they produce.
import { render, waitFor, type RenderResult } from "@testing-library/react";
import type { ReactNode } from "react";
import type { StudioProject } from "../../model/types";
import type { StudioRecording } from "../../state/types";
import { makeRecording, memoryStorage, type MemoryStorage } from "../../state/testing";
import { useStudioProject, type StudioProjectController } from "../../state/useStudioProject";
import type { StudioPanelContext } from "./panelContext";

type HarnessRecording = StudioRecording & { readonly name?: string; readonly url?: string };

export interface PanelHarnessOptions {
  readonly recording?: HarnessRecording;
  readonly sourceDuration?: number;
  readonly storage?: MemoryStorage;
  readonly playhead?: number;
  readonly videoElement?: HTMLVideoElement | null;
  readonly mediaUrls?: ReadonlyMap<string, string>;
  readonly mediaSizes?: ReadonlyMap<string, number>;
}

export interface PanelHarness extends RenderResult {
  readonly storage: MemoryStorage;
  controller(): StudioProjectController;
  project(): StudioProject;
  setPlayhead(t: number): void;
  readonly seeks: number[];
}

/** The context of the empty Studio: nothing to edit. */
export function emptyPanelContext(overrides: Partial<StudioPanelContext> = {}): StudioPanelContext {
  return {
    controller: null,
    recording: null,
    sourceDuration: 0,
    playheadSource: () => 0,
    seekSource: () => undefined,
    mediaUrls: new Map(),
    mediaSizes: new Map(),
    videoElement: null,
    onOpenLibrary: () => undefined,
    ...overrides,
  };
}

/** Renders `panel` once the project has loaded, with a context built on the live controller. */
export async function renderWithProject(
  panel: (context: StudioPanelContext) => ReactNode,
  options: PanelHarnessOptions = {},
): Promise<PanelHarness> {
  const recording: HarnessRecording = options.recording ?? makeRecording({ duration: "00:10" });
  const sourceDuration = options.sourceDuration ?? 10;
  const storage = options.storage ?? memoryStorage();
  const seeks: number[] = [];
  let playhead = options.playhead ?? 0;
  let latest: StudioProjectController | null = null;

  function Harness() {
    const controller = useStudioProject(recording, sourceDuration, { storage });
    latest = controller;
    if (!controller.project) return null;
    return panel({
      controller,
      recording: { id: recording.id, name: recording.name ?? "Demo take", url: recording.url ?? "blob:recording" },
      sourceDuration,
      playheadSource: () => playhead,
      seekSource: (t) => void seeks.push(t),
      mediaUrls: options.mediaUrls ?? new Map(),
      mediaSizes: options.mediaSizes ?? new Map(),
      videoElement: options.videoElement ?? null,
      onOpenLibrary: () => undefined,
    });
  }

  const view = render(<Harness />);
  await waitFor(() => expect(latest?.project).toBeTruthy());
  const controller = () => latest as unknown as StudioProjectController;
  return {
    ...view,
    storage,
    seeks,
    controller,
    project: () => controller().project!,
    setPlayhead: (t) => {
      playhead = t;
    },
  };
}
