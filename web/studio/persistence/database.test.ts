import { MEDIA_STORE, PROJECT_STORE, runTransaction, STUDIO_DATABASE } from "./database";
import { freshIndexedDbForEachTest } from "./testing";

freshIndexedDbForEachTest();

function openExisting(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(STUDIO_DATABASE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

describe("the Studio database", () => {
  it("is created at version 1 with both stores keyed as records expect", async () => {
    await runTransaction(PROJECT_STORE, "readonly", (store) => store.count());
    const database = await openExisting();
    expect(database.version).toBe(1);
    const transaction = database.transaction([PROJECT_STORE, MEDIA_STORE]);
    expect(transaction.objectStore(PROJECT_STORE).keyPath).toBe("recordingId");
    expect(transaction.objectStore(MEDIA_STORE).keyPath).toBe("id");
    expect(transaction.objectStore(MEDIA_STORE).indexNames).toHaveLength(0);
    database.close();
  });

  it("resolves with the request's result once the transaction completes", async () => {
    await runTransaction(MEDIA_STORE, "readwrite", (store) => store.put({ id: "m" }));
    expect(await runTransaction(MEDIA_STORE, "readonly", (store) => store.get("m"))).toEqual({ id: "m" });
  });

  it("rejects when the transaction fails", async () => {
    await runTransaction(MEDIA_STORE, "readwrite", (store) => store.add({ id: "twice" }));
    await expect(runTransaction(MEDIA_STORE, "readwrite", (store) => store.add({ id: "twice" }))).rejects.toBeTruthy();
  });

  it("rejects when IndexedDB is missing", async () => {
    const saved = globalThis.indexedDB;
    // @ts-expect-error: simulating a webview without IndexedDB
    delete globalThis.indexedDB;
    try {
      await expect(runTransaction(MEDIA_STORE, "readonly", (store) => store.count())).rejects.toThrow(/not available/);
    } finally {
      globalThis.indexedDB = saved;
    }
  });
});
