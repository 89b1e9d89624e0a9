export async function acquireMicrophoneStream(
  mediaDevices: MediaDevices = navigator.mediaDevices,
): Promise<MediaStream> {
  return mediaDevices.getUserMedia({
    audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true },
    video: false,
  });
}
