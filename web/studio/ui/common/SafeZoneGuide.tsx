/** Dashed margins where vertical platforms put their own buttons and titles. */
export function SafeZoneGuide() {
  return (
    <div className="studio-safe-zones" aria-hidden="true">
      <span className="studio-safe-zone studio-safe-zone--top" />
      <span className="studio-safe-zone studio-safe-zone--bottom" />
      <span className="studio-safe-zone studio-safe-zone--left" />
      <span className="studio-safe-zone studio-safe-zone--right" />
    </div>
  );
}
