// Test helpers for code that talks to the Studio's IndexedDB.
import { File as NodeFile } from "node:buffer";
import { IDBFactory } from "fake-indexeddb";

/** A fresh, empty IndexedDB for each test. */
export function freshIndexedDbForEachTest(): void {
  beforeEach(() => {
    globalThis.indexedDB = new IDBFactory();
  });
}

/**
 * A file as a file chooser hands it over. Node's own File is used because the
 * test environment's IndexedDB clones values with Node's structured clone,
 * which keeps Node blobs but flattens jsdom's into empty objects.
 */
export function makeFile(name: string, type: string, bytes: number): File {
  return new NodeFile([new Uint8Array(bytes)], name, { type }) as unknown as File;
}
