/** The sound of the room, as the frequency bins of an analyser. */
export interface Microphone {
  /** The loudness of each of the 128 bins, 0 to 255, as of now. */
  read(): Uint8Array;
  /** Stops listening: the tracks end and the audio context closes. */
  release(): void;
}

export type OpenMicrophone = () => Promise<Microphone>;

const FFT_SIZE = 256;
const SMOOTHING = 0.7;

/** Asks the web view for the microphone, with the room's sound as it is, only kept at one level. */
export const openMicrophone: OpenMicrophone = async () => {
  if (!navigator.mediaDevices?.getUserMedia || typeof AudioContext === 'undefined') {
    throw new Error('this window has no microphone support');
  }
  const stream = await navigator.mediaDevices.getUserMedia({
    audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: true },
  });
  const stopTracks = () => stream.getTracks().forEach((track) => track.stop());
  let context: AudioContext | undefined;
  try {
    context = new AudioContext();
    const analyser = context.createAnalyser();
    analyser.fftSize = FFT_SIZE;
    analyser.smoothingTimeConstant = SMOOTHING;
    context.createMediaStreamSource(stream).connect(analyser);
    // A context made without a click of the user's may start suspended, and would hear nothing.
    if (context.state === 'suspended') void context.resume().catch(() => undefined);
    const bins = new Uint8Array(analyser.frequencyBinCount);
    const opened = context;
    return {
      read() {
        analyser.getByteFrequencyData(bins);
        return bins;
      },
      release() {
        stopTracks();
        void opened.close().catch(() => undefined);
      },
    };
  } catch (failure) {
    stopTracks();
    void context?.close().catch(() => undefined);
    throw failure;
  }
};

/** Why the microphone could not be used, as the notice names it: "NotAllowedError: …". */
export function microphoneFailure(failure: unknown): string {
  const { name, message } = (failure ?? {}) as { name?: unknown; message?: unknown };
  return typeof name === 'string' && typeof message === 'string'
    ? `${name}: ${message}`
    : String(failure);
}
