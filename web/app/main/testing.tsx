// A stand-in for the recording controller hook, so the main window's wiring can
// be driven through every controller state without media devices.
import { vi } from "vitest";
import type { RecordingControllerView } from "../../recorder/controller/useRecordingController";
import { formatTime } from "../../recordings/formatTime";
import type { SavedRecording } from "../../recordings/types";
import { INITIAL_STATE } from "../../recorder/controller/attempt";

export type FakeController = {
  view: RecordingControllerView;
  onRecordingReady: ((recording: SavedRecording) => void) | null;
  listeners: Set<() => void>;
  /** Changes the controller's outputs and re-renders its users. */
  set(fields: Partial<RecordingControllerView>): void;
};

export function makeControllerView(fields: Partial<RecordingControllerView> = {}): RecordingControllerView {
  return {
    ...INITIAL_STATE,
    start: vi.fn(async () => {}),
    stop: vi.fn(),
    togglePause: vi.fn(),
    addChapter: vi.fn(),
    switchView: vi.fn(() => null),
    toggleCamera: vi.fn(() => false),
    setLiveOverlayVisible: vi.fn(),
    setBubbleSize: vi.fn(),
    deleteRecording: vi.fn(async () => "trashed" as const),
    reloadRecordings: vi.fn(async () => {}),
    formatTime,
    screenVideoRef: { current: null },
    ...fields,
  };
}

export function createFakeController(): FakeController {
  const fake: FakeController = {
    view: makeControllerView(),
    onRecordingReady: null,
    listeners: new Set(),
    set(fields) {
      fake.view = { ...fake.view, ...fields };
      fake.listeners.forEach((listener) => listener());
    },
  };
  return fake;
}
