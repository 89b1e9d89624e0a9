/** Shown while the floating windows could not be arranged and the controls moved into this window. */
export function FloatingControlsNotice() {
  return (
    <div className="app-floating-notice" role="alert">
      Floating controls are unavailable. Use the recording controls in this window.
    </div>
  );
}
