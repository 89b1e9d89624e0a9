const VOICE_PROCESSING = { echoCancellation: true, noiseSuppression: true, autoGainControl: true } as const;

/**
 * The chosen microphone, or the system's default when none is chosen or the
 * chosen one is gone (unplugged since it was picked). A refusal is passed on.
 */
export async function acquireMicrophoneStream(
  mediaDevices: MediaDevices = navigator.mediaDevices,
  chosenDeviceId = "",
): Promise<MediaStream> {
  if (chosenDeviceId) {
    try {
      return await mediaDevices.getUserMedia({
        audio: { ...VOICE_PROCESSING, deviceId: { exact: chosenDeviceId } },
        video: false,
      });
    } catch (reason) {
      if ((reason as { name?: string } | null)?.name === "NotAllowedError") throw reason;
    }
  }
  return mediaDevices.getUserMedia({ audio: { ...VOICE_PROCESSING }, video: false });
}
