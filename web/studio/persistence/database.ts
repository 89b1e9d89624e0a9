// The Studio's IndexedDB. Every operation opens its own short-lived
// connection and runs exactly one transaction, so overlapping writes never
// share state and a failed connection cannot poison later ones.

export const STUDIO_DATABASE = "kavio-desktop-studio";
export const STUDIO_DATABASE_VERSION = 1;
export const PROJECT_STORE = "studio-projects";
export const MEDIA_STORE = "studio-media";

function openStudioDatabase(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    if (typeof indexedDB === "undefined") {
      reject(new Error("IndexedDB is not available"));
      return;
    }
    const request = indexedDB.open(STUDIO_DATABASE, STUDIO_DATABASE_VERSION);
    request.onupgradeneeded = () => {
      const database = request.result;
      if (!database.objectStoreNames.contains(PROJECT_STORE)) {
        database.createObjectStore(PROJECT_STORE, { keyPath: "recordingId" });
      }
      if (!database.objectStoreNames.contains(MEDIA_STORE)) {
        database.createObjectStore(MEDIA_STORE, { keyPath: "id" });
      }
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error("Could not open the Studio database"));
  });
}

/**
 * Runs one transaction on one store. Resolves with the result of the request
 * `work` returns once the transaction has completed (so a write is durable
 * when the promise settles), and rejects when it errors or aborts.
 */
export async function runTransaction<T>(
  storeName: string,
  mode: IDBTransactionMode,
  work: (store: IDBObjectStore) => IDBRequest<T>,
): Promise<T> {
  const database = await openStudioDatabase();
  try {
    return await new Promise<T>((resolve, reject) => {
      const transaction = database.transaction(storeName, mode);
      const request = work(transaction.objectStore(storeName));
      transaction.oncomplete = () => resolve(request.result);
      transaction.onerror = () => reject(transaction.error ?? new Error("Studio transaction failed"));
      transaction.onabort = () => reject(transaction.error ?? new Error("Studio transaction aborted"));
    });
  } finally {
    database.close();
  }
}
