#!/usr/bin/env python3
"""Makes the game's sounds as short WAV files in content/sounds/ (mono, 16-bit, 22050 Hz).

Everything is synthesised here from sine, square and noise voices with simple envelopes, so the
files can be made again at any time:  python3 tools/make_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def note(name):
    """Frequency of a note such as 'C5' or 'F#4'."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8,
             "A": 9, "A#": 10, "B": 11}
    pitch, octave = name[:-1], int(name[-1])
    semitone = names[pitch] + 12 * (octave + 1)
    return 440.0 * 2 ** ((semitone - 69) / 12)


def envelope(t, length, attack=0.005, release=0.08):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(freq, length, volume=0.5, kind="sine", decay=0.0, slide=0.0):
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        f = freq * (1 + slide * t / length)
        phase += 2 * math.pi * f / RATE
        if kind == "sine":
            v = math.sin(phase) + 0.25 * math.sin(2 * phase)
        elif kind == "square":
            v = 0.6 if math.sin(phase) >= 0 else -0.6
        else:
            v = math.sin(phase)
        amp = volume * envelope(t, length) * (math.exp(-decay * t) if decay else 1.0)
        out.append(v * amp)
    return out


def noise(length, volume=0.4, decay=60.0, seed=1):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) * volume * math.exp(-decay * i / RATE)
            for i in range(int(length * RATE))]


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def place(track, at, into):
    start = int(at * RATE)
    if len(into) < start + len(track):
        into.extend([0.0] * (start + len(track) - len(into)))
    for i, v in enumerate(track):
        into[start + i] += v
    return into


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(1.0, 0.89 / peak)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * gain)) * 32767))
                               for s in samples))
    print("wrote", os.path.relpath(path))


def main():
    # A soft tick for every button.
    write("SFX_Click", mix(noise(0.05, 0.5, 90.0), tone(note("A5"), 0.05, 0.3, decay=60)))
    # Two rising bell notes: a thing was found or put in its place.
    found = place(tone(note("E5"), 0.18, 0.45, decay=12), 0.0, [])
    place(tone(note("B5"), 0.32, 0.45, decay=9), 0.09, found)
    write("SFX_Found", found)
    # A low falling buzz for a wrong answer.
    write("SFX_Wrong", mix(tone(note("D3"), 0.35, 0.35, "square", decay=5, slide=-0.25),
                           tone(note("A2"), 0.35, 0.25, "square", decay=5, slide=-0.25)))
    # An arpeggio and a chord when a level is solved.
    win = []
    for i, n in enumerate(["C5", "E5", "G5"]):
        place(tone(note(n), 0.2, 0.4, decay=8), i * 0.1, win)
    for n in ["C5", "E5", "G5", "C6"]:
        place(tone(note(n), 0.7, 0.25, decay=3), 0.3, win)
    write("SFX_Win", win)
    # Eight bars of a light loop for the background music.
    beat = 0.3
    melody = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5",
              "E5", "G5", "C6", "B5", "A5", "G5", "E5", "G5",
              "F5", "A5", "C6", "A5", "G5", "E5", "D5", "E5",
              "C5", "E5", "G5", "E5", "D5", "B4", "C5", "C5"]
    bass = ["C3", "A2", "F2", "G2"]
    music = []
    for i, n in enumerate(melody):
        place(tone(note(n), beat * 0.95, 0.22, decay=3), i * beat, music)
    for bar in range(8):
        place(tone(note(bass[bar % 4]), beat * 4 * 0.98, 0.2, decay=0.6), bar * beat * 4, music)
    write("BGM", music[: int(len(melody) * beat * RATE)])


if __name__ == "__main__":
    main()
