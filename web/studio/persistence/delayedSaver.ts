// Coalesces a run of edits into one write: each edit restarts the delay, and
// only the value of the last one is written once the edits settle.

export const SAVE_DELAY_MS = 350;

export class DelayedSaver<T> {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private pending: T | null = null;
  private readonly writes = new Set<Promise<void>>();

  constructor(
    private readonly write: (value: T) => Promise<void>,
    /** Told whenever writing starts or stops; overlapping writes count as one busy period. */
    private readonly onBusyChange: (busy: boolean) => void = () => {},
    private readonly delayMs: number = SAVE_DELAY_MS,
  ) {}

  schedule(value: T): void {
    this.cancel();
    this.pending = value;
    this.timer = setTimeout(() => {
      this.timer = null;
      this.writePending();
    }, this.delayMs);
  }

  /**
   * Writes at once. The pending value is dropped first, so that an older
   * state can never land after this one.
   */
  saveNow(value: T): Promise<void> {
    this.cancel();
    return this.track(value);
  }

  /** Writes the pending value now instead of waiting; nothing happens without one. */
  flush(): Promise<void> {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    return this.writePending();
  }

  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.pending = null;
  }

  /** Resolves once every write started so far has finished, whatever its outcome. */
  async settled(): Promise<void> {
    await Promise.all([...this.writes]);
  }

  private writePending(): Promise<void> {
    if (this.pending === null) return Promise.resolve();
    const value = this.pending;
    this.pending = null;
    return this.track(value);
  }

  private track(value: T): Promise<void> {
    if (this.writes.size === 0) this.onBusyChange(true);
    // A failed write is not reported: the value stays live in memory and the
    // next edit writes it again.
    const write = this.write(value).catch(() => undefined);
    const tracked = write.then(() => {
      this.writes.delete(tracked);
      if (this.writes.size === 0) this.onBusyChange(false);
    });
    this.writes.add(tracked);
    return tracked;
  }
}
