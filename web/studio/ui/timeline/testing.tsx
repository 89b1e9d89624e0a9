// Renders the dock over a real project store (memory storage) with a stand-in
// playback, and drives it with pointer events at times on the axis.
import { fireEvent } from "@testing-library/react";
import { useState } from "react";
import { makeProject } from "../../model/testing/fixtures";
import type { StudioProject } from "../../model/types";
import { makeRecording, memoryStorage } from "../../state/testing";
import type { StudioProjectController } from "../../state/useStudioProject";
import type { SelectedOverlay } from "../common/studioKeyboard";
import { renderWithProject, type PanelHarness } from "../panels/testing";
import { TimelineDock } from "./TimelineDock";

interface DockOptions {
  readonly project?: Partial<StudioProject>;
  readonly sourceDuration?: number;
  readonly playhead?: number;
  readonly peaks?: readonly number[] | null;
  readonly peaksLoading?: boolean;
}

export interface DockHarness extends PanelHarness {
  /** Source times the dock asked the playback to seek to, in order. */
  readonly seeks: number[];
  tracks(): HTMLElement;
  /** Client x of source time t on the axis. */
  xAt(t: number): number;
}

// Tracks 700 pixels wide at the window's left edge: a 600-pixel axis after the label column.
const TRACKS_WIDTH = 700;
const AXIS_LEFT = 100;
const AXIS_WIDTH = 600;

function PlaybackStandIn(props: {
  controller: StudioProjectController;
  sourceDuration: number;
  playhead: number;
  peaks: readonly number[] | null;
  peaksLoading?: boolean;
  seeks: number[];
}) {
  const [sourceTime, setSourceTime] = useState(props.playhead);
  const [selectedOverlay, setSelectedOverlay] = useState<SelectedOverlay | null>(null);
  return (
    <TimelineDock
      controller={props.controller}
      playback={{
        sourceTime,
        isPlaying: false,
        currentSourceTime: () => sourceTime,
        seekToSourceTime: (t) => {
          props.seeks.push(t);
          setSourceTime(t);
        },
        togglePlay: () => undefined,
      }}
      recordingName="Demo take"
      sourceDuration={props.sourceDuration}
      selectedOverlay={selectedOverlay}
      setSelectedOverlay={setSelectedOverlay}
      peaks={props.peaks}
      peaksLoading={props.peaksLoading}
    />
  );
}

export async function renderDock(options: DockOptions = {}): Promise<DockHarness> {
  const sourceDuration = options.sourceDuration ?? 10;
  const storage = memoryStorage();
  storage.projects.set("rec-1", makeProject(options.project));
  const seeks: number[] = [];
  const harness = await renderWithProject(
    (context) => (
      <PlaybackStandIn
        controller={context.controller!}
        sourceDuration={sourceDuration}
        playhead={options.playhead ?? 0}
        peaks={options.peaks ?? null}
        peaksLoading={options.peaksLoading}
        seeks={seeks}
      />
    ),
    { storage, sourceDuration, recording: makeRecording({ duration: "00:10" }) },
  );
  const tracks = () => harness.container.querySelector<HTMLElement>(".studio-timeline-tracks")!;
  tracks().getBoundingClientRect = () => new DOMRect(0, 0, TRACKS_WIDTH, 200);
  return {
    ...harness,
    seeks,
    tracks,
    xAt: (t) => AXIS_LEFT + (AXIS_WIDTH * t) / sourceDuration,
  };
}

/** jsdom has no pointer events; mouse events carry the same coordinates. */
export function stubPointerEvents(): void {
  beforeAll(() => {
    if ("PointerEvent" in window) return;
    class PointerEventWithCoordinates extends MouseEvent {
      readonly pointerId: number;
      constructor(type: string, init: PointerEventInit = {}) {
        super(type, init);
        this.pointerId = init.pointerId ?? 1;
      }
    }
    vi.stubGlobal("PointerEvent", PointerEventWithCoordinates);
  });
  afterAll(() => vi.unstubAllGlobals());
}

/** A press on `element` at client x, then moves to each x, then the release. */
export function drag(element: Element, tracks: HTMLElement, pressX: number, ...moveXs: number[]): void {
  fireEvent.pointerDown(element, { pointerId: 1, button: 0, clientX: pressX, clientY: 50 });
  for (const x of moveXs) fireEvent.pointerMove(tracks, { pointerId: 1, clientX: x, clientY: 50 });
  fireEvent.pointerUp(tracks, { pointerId: 1, clientX: moveXs.at(-1) ?? pressX, clientY: 50 });
}
