/** A thin bar that follows the microphone's loudness; nothing while there is no level. */
export function MicrophoneLevelMeter({ level }: { level: number | null }) {
  if (level === null) return null;
  const percent = Math.round(level * 100);
  return (
    <div
      className="microphone-meter"
      role="meter"
      aria-label="Microphone level"
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
    >
      <span className="microphone-meter-fill" style={{ width: `${percent}%` }} />
    </div>
  );
}
