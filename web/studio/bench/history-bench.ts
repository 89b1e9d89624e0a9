// Cost of recorded edits and of a full undo history on a large project.
// Run from web/: npx vite-node studio/bench/history-bench.ts
import v8 from "node:v8";
import vm from "node:vm";
import { HISTORY_CAPACITY, recordEdit, snapshotOf, startHistory, type History } from "../model/history";
import {
  newAnnotationLayer,
  newCaption,
  newElementLayer,
  newMediaLayer,
  newTextLayer,
  updateOverlay,
} from "../model/overlays";
import { createProject } from "../model/project";
import type { StudioProject } from "../model/types";
import type { StudioStorage } from "../persistence/storage";
import { StudioProjectStore } from "../state/studioProjectStore";

const OVERLAY_COUNT = 2000;
const TIMED_EDITS = 5000;
const DURATION = 3600;

v8.setFlagsFromString("--expose-gc");
const collectGarbage = vm.runInNewContext("gc") as () => void;

function heapMegabytes(): number {
  for (let pass = 0; pass < 3; pass += 1) collectGarbage();
  return process.memoryUsage().heapUsed / 1048576;
}

/** Held here so that what a measurement built cannot be collected before it is weighed. */
const retained: unknown[] = [];

/** Heap growth, in MB, from what `build` makes and keeps. */
function retainedMegabytes(build: () => unknown): number {
  const before = heapMegabytes();
  retained.push(build());
  return heapMegabytes() - before;
}

function largeProject(): StudioProject {
  const perKind = OVERLAY_COUNT / 5;
  const at = (index: number) => (index / perKind) * (DURATION - 10);
  const indexes = Array.from({ length: perKind }, (_, index) => index);
  return {
    ...createProject("bench", DURATION),
    mediaAssets: [{ id: "asset", name: "logo", type: "image", sizeMB: "0.1" }],
    textLayers: indexes.map((i) => newTextLayer(`Title number ${i}`, at(i), DURATION)),
    elementLayers: indexes.map((i) => newElementLayer("badge", at(i), DURATION)),
    annotationLayers: indexes.map((i) => newAnnotationLayer(`Key point ${i}`, at(i), DURATION)),
    captions: indexes.map((i) => newCaption(`Caption line ${i}`, at(i), DURATION)),
    mediaLayers: indexes.map((i) => newMediaLayer("asset", at(i), DURATION)),
  };
}

/** Storage that keeps nothing, so only the edit step itself is measured. */
const nullStorage: StudioStorage = {
  loadOrCreateProject: async () => largeProject(),
  saveProject: async () => {},
  storeMedia: async () => {},
  listMedia: async () => [],
  deleteMedia: async () => {},
};

/** A mix of the edits a user makes: typing, nudging, sliders, timing, chapters. */
function editNumber(store: StudioProjectStore, step: number): void {
  const project = store.getSnapshot().project!;
  const text = project.textLayers[step % project.textLayers.length];
  const caption = project.captions[step % project.captions.length];
  switch (step % 5) {
    case 0:
      store.operations.updateTextLayer(text.id, { content: `${text.content}x` });
      break;
    case 1:
      store.operations.updateOverlayPosition("caption", caption.id, { x: (step % 100) + 0.5 });
      break;
    case 2:
      store.operations.setEffects({ contrast: 50 + (step % 100), preset: "none" });
      break;
    case 3:
      store.operations.updateOverlayTiming("text", text.id, { end: text.end + 0.1 });
      break;
    default:
      store.operations.addChapter(step % DURATION, `Chapter ${step}`);
  }
}

async function main(): Promise<void> {
  const store = new StudioProjectStore({ id: "bench", duration: "1:00:00", chapters: [] }, { storage: nullStorage });
  await store.open();
  for (let step = 0; step < 500; step += 1) editNumber(store, step); // warm-up

  const started = performance.now();
  for (let step = 0; step < TIMED_EDITS; step += 1) editNumber(store, step);
  const perEditMs = (performance.now() - started) / TIMED_EDITS;
  await store.close();

  // Memory of a full history over the same project: shared snapshots as the
  // store keeps them, and deep copies to show what sharing saves.
  let project = largeProject();
  const sharedHistoryMb = retainedMegabytes(() => {
    let history: History = startHistory(project);
    for (let step = 0; step < HISTORY_CAPACITY; step += 1) {
      const text = project.textLayers[step % project.textLayers.length];
      project = updateOverlay(project, "text", text.id, { content: `${text.content}x` });
      history = recordEdit(history, project);
    }
    return history;
  });
  const deepCopyHistoryMb = retainedMegabytes(() =>
    Array.from({ length: HISTORY_CAPACITY }, () => structuredClone(snapshotOf(project))),
  );

  console.log(`history-overlays: ${OVERLAY_COUNT}`);
  console.log(`history-entries: ${HISTORY_CAPACITY}`);
  console.log(`history-edit-ms: ${perEditMs.toFixed(4)}`);
  console.log(`history-memory-mb: ${sharedHistoryMb.toFixed(2)}`);
  console.log(`history-deep-copy-memory-mb: ${deepCopyHistoryMb.toFixed(2)}`);
}

await main();
