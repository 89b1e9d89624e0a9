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

  /**
   * While paused the time stands at the moment the pause began. A start may
   * lie a moment in the future (the host's recorder grabs its first picture
   * once the countdown has left the screen): until then the time is 0.
   */
  elapsed(now: number): number {
    if (this.startedAt === 0) return 0;
    const pausedNow = this.pausedAt === null ? 0 : now - this.pausedAt;
    return Math.max(0, now - this.startedAt - this.pausedTotal - pausedNow);
  }
}
