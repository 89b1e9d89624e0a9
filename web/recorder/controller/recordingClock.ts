// Recorded time: wall-clock time since the start minus every pause.
export class RecordingClock {
  private startedAt = 0;
  private pausedAt: number | null = null;
  private pausedTotal = 0;

  start(now: number): void {
    this.startedAt = now;
    this.pausedAt = null;
    this.pausedTotal = 0;
  }

  pause(now: number): void {
    if (this.pausedAt === null) this.pausedAt = now;
  }

  resume(now: number): void {
    if (this.pausedAt === null) return;
    this.pausedTotal += now - this.pausedAt;
    this.pausedAt = null;
  }

  /** While paused the time stands at the moment the pause began. */
  elapsed(now: number): number {
    if (this.startedAt === 0) return 0;
    const pausedNow = this.pausedAt === null ? 0 : now - this.pausedAt;
    return now - this.startedAt - this.pausedTotal - pausedNow;
  }
}
