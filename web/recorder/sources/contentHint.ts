/** "text" keeps screen text sharp; "detail" suits a camera picture. */
export function setVideoContentHint(track: MediaStreamTrack | undefined, hint: "text" | "detail") {
  if (!track || track.kind !== "video") return;
  try {
    track.contentHint = hint;
  } catch {
    // A hint is only advice to the encoder; a webview that refuses it records anyway.
  }
}
