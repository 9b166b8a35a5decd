// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { forgetChimeContext, playChime } from "./chime";

interface Note {
  hertz: number;
  startedAt: number;
  stoppedAt: number;
  ramps: [number, number][];
}

/** A Web Audio context that records the notes scheduled on it. */
function audioContextIn(state: AudioContextState, resume: () => Promise<void>) {
  const notes: Note[] = [];
  class FakeAudioContext {
    state = state;
    currentTime = 5;
    destination = {};
    resume = vi.fn(async () => {
      await resume();
      this.state = "running";
    });
    createOscillator() {
      const note: Note = { hertz: 0, startedAt: NaN, stoppedAt: NaN, ramps: [] };
      notes.push(note);
      return {
        type: "",
        frequency: {
          set value(hertz: number) {
            note.hertz = hertz;
          },
        },
        connect: (node: unknown) => node,
        start: (at: number) => (note.startedAt = at),
        stop: (at: number) => (note.stoppedAt = at),
      };
    }
    createGain() {
      const note = () => notes[notes.length - 1];
      return {
        gain: {
          setValueAtTime: (value: number, at: number) => note().ramps.push([value, at]),
          exponentialRampToValueAtTime: (value: number, at: number) => note().ramps.push([value, at]),
        },
        connect: (node: unknown) => node,
      };
    }
  }
  vi.stubGlobal("AudioContext", FakeAudioContext);
  return notes;
}

afterEach(() => {
  forgetChimeContext();
  vi.unstubAllGlobals();
});

describe("the arrival chime", () => {
  it("plays two short notes that rise from silence and fall back to it", async () => {
    const notes = audioContextIn("running", () => Promise.resolve());
    expect(await playChime()).toBe(true);
    expect(notes.map((note) => note.hertz)).toEqual([880, 660]);
    for (const note of notes) {
      const [first, peak, last] = note.ramps;
      expect(first).toEqual([0.0001, note.startedAt]);
      expect(peak[0]).toBeGreaterThan(0.1);
      expect(last[0]).toBe(0.0001);
      expect(note.startedAt).toBeGreaterThanOrEqual(5);
      expect(note.stoppedAt).toBeGreaterThan(last[1]);
      expect(note.stoppedAt - note.startedAt).toBeLessThan(1);
    }
  });

  it("plays once a suspended context resumes at once", async () => {
    const notes = audioContextIn("suspended", () => Promise.resolve());
    expect(await playChime()).toBe(true);
    expect(notes).toHaveLength(2);
  });

  it("stays silent, without failing, when the context may not resume or resumes too late", async () => {
    vi.useFakeTimers();
    try {
      const refused = audioContextIn("suspended", () => Promise.reject(new DOMException("not allowed")));
      expect(await playChime()).toBe(false);
      expect(refused).toEqual([]);

      forgetChimeContext();
      const late = audioContextIn("suspended", () => new Promise((resolve) => setTimeout(resolve, 5_000)));
      const chime = playChime();
      await vi.advanceTimersByTimeAsync(5_000);
      expect(await chime).toBe(false);
      expect(late).toEqual([]);
    } finally {
      vi.useRealTimers();
    }
  });

  it("stays silent without Web Audio", async () => {
    vi.stubGlobal("AudioContext", undefined);
    expect(await playChime()).toBe(false);
  });
});
