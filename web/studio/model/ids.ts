/** A random UUID for segments, overlays, chapters and imported files. */
export function newId(): string {
  return crypto.randomUUID();
}
