type AudioContextClass = new () => AudioContext;

function audioContextClass(): AudioContextClass | undefined {
  const scope = globalThis as { AudioContext?: AudioContextClass; webkitAudioContext?: AudioContextClass };
  return scope.AudioContext ?? scope.webkitAudioContext;
}

let shared: AudioContext | undefined;

function audioContext(): AudioContext | undefined {
  if (shared) return shared;
  const AudioContextOf = audioContextClass();
  if (!AudioContextOf) return undefined;
  try {
    shared = new AudioContextOf();
  } catch {
    return undefined;
  }
  return shared;
}

/**
 * Lets sound start later: called from a user gesture (the bell, say), where a browser that holds
 * sound back until the user acts allows it.
 */
export function allowChime(): void {
  void audioContext()
    ?.resume()
    .catch(() => undefined);
}

// Two short sine notes falling a fourth: heard over a busy room, over in under a second.
const NOTES = [
  { hertz: 880, start: 0, length: 0.22 },
  { hertz: 660, start: 0.18, length: 0.4 },
];
const PEAK = 0.25;
const SILENT = 0.0001;

function sound(context: AudioContext): void {
  const now = context.currentTime;
  for (const note of NOTES) {
    const oscillator = context.createOscillator();
    const gain = context.createGain();
    oscillator.type = "sine";
    oscillator.frequency.value = note.hertz;
    const start = now + note.start;
    const end = start + note.length;
    // Exponential ramps cannot start from zero; a quick rise and fall keeps the note from clicking.
    gain.gain.setValueAtTime(SILENT, start);
    gain.gain.exponentialRampToValueAtTime(PEAK, start + 0.02);
    gain.gain.exponentialRampToValueAtTime(SILENT, end);
    oscillator.connect(gain).connect(context.destination);
    oscillator.start(start);
    oscillator.stop(end + 0.02);
  }
}

// A chime that could sound only after this long would no longer go with its notification.
const LATEST_START_MS = 1000;

/**
 * Plays the arrival chime. A context that is not running yet (a new one starts suspended in some
 * browsers) is asked to resume and the chime sounds if it does so at once; without Web Audio, or
 * while the page may not make sound, it stays silent: the notification and the count carry the news.
 */
export function playChime(): Promise<boolean> {
  const context = audioContext();
  if (!context) return Promise.resolve(false);
  if (context.state === "running") {
    sound(context);
    return Promise.resolve(true);
  }
  const asked = Date.now();
  return context.resume().then(
    () => {
      if (context.state !== "running" || Date.now() - asked > LATEST_START_MS) return false;
      sound(context);
      return true;
    },
    () => false,
  );
}

/** For tests: the next chime makes its context anew. */
export function forgetChimeContext(): void {
  shared = undefined;
}
