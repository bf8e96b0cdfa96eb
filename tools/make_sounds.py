#!/usr/bin/env python3
"""Synthesizes the game's sound effects and music loop into content/sounds/.

Every sound is made here from sine, square, triangle and noise generators shaped by envelopes and
simple filters; the noise is seeded, so a run writes the same bytes every time. Output: mono, 16-bit,
44.1 kHz WAV files, plus one AudioClip asset document per sound. Run from anywhere:

    python3 tools/make_sounds.py            # writes content/sounds/*.wav and *.json
    python3 tools/make_sounds.py --list     # prints the catalogue lines for content/catalog.json
"""

import json
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
OUT = os.path.join(ROOT, "sounds")
TAU = 2.0 * math.pi


# ---- building blocks

def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def note(name):
    """Frequency of a note such as 'A4', 'C#5' or 'Bb3' (equal temperament, A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def osc(kind, freq, seconds, phase=0.0, sweep_to=None, vibrato=(0.0, 0.0)):
    """An oscillator; `sweep_to` glides the frequency exponentially, `vibrato` is (rate Hz, depth ratio)."""
    n = frames(seconds)
    out = []
    ph = phase
    vib_rate, vib_depth = vibrato
    for i in range(n):
        t = i / RATE
        f = freq
        if sweep_to is not None and n > 1:
            f = freq * (sweep_to / freq) ** (i / (n - 1))
        if vib_depth:
            f *= 1.0 + vib_depth * math.sin(TAU * vib_rate * t)
        ph += f / RATE
        ph -= math.floor(ph)
        if kind == "sine":
            v = math.sin(TAU * ph)
        elif kind == "square":
            # a soft square: the odd harmonics up to the 7th
            v = (math.sin(TAU * ph) + math.sin(3 * TAU * ph) / 3 + math.sin(5 * TAU * ph) / 5
                 + math.sin(7 * TAU * ph) / 7) * 0.9
        elif kind == "triangle":
            v = 4.0 * abs(ph - 0.5) - 1.0
        else:
            raise ValueError(kind)
        out.append(v)
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(frames(seconds))]


def envelope(samples, attack=0.002, decay=None, release=0.01, hold=None):
    """Linear attack, then an exponential decay (time constant `decay`) or a hold, and a linear release."""
    n = len(samples)
    a = max(1, frames(attack))
    r = max(1, frames(release))
    out = []
    for i, v in enumerate(samples):
        t = i / RATE
        g = min(1.0, i / a)
        if decay is not None and i >= a:
            g *= math.exp(-(t - attack) / decay)
        if hold is not None and t > hold:
            g = 0.0
        if i >= n - r:
            g *= (n - 1 - i) / r
        out.append(v * g)
    return out


def lowpass(samples, cutoff):
    """One-pole low-pass; `cutoff` may be a number or a function of the sample index."""
    out = []
    y = 0.0
    for i, x in enumerate(samples):
        c = cutoff(i) if callable(cutoff) else cutoff
        k = 1.0 - math.exp(-TAU * c / RATE)
        y += k * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def bandpass(samples, center, q=4.0):
    """State-variable band-pass; `center` may be a function of the sample index."""
    out = []
    low = band = 0.0
    damp = 1.0 / q
    for i, x in enumerate(samples):
        c = center(i) if callable(center) else center
        f = 2.0 * math.sin(math.pi * min(c, RATE / 6.0) / RATE)
        high = x - low - damp * band
        band += f * high
        low += f * band
        out.append(band)
    return out


def mix(*layers):
    """Sums (offset seconds, gain, samples) layers into one buffer long enough for all of them."""
    length = max(frames(off) + len(s) for off, _, s in layers)
    out = [0.0] * length
    for off, gain, s in layers:
        start = frames(off)
        for i, v in enumerate(s):
            out[start + i] += v * gain
    return out


def normalize(samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


def fade_edges(samples, seconds=0.003):
    n = min(frames(seconds), len(samples) // 2)
    out = list(samples)
    for i in range(n):
        g = i / n
        out[i] *= g
        out[-1 - i] *= g
    return out


# ---- the sounds

def click():
    body = envelope(osc("sine", 2100, 0.045, sweep_to=1300), attack=0.0005, decay=0.006, release=0.004)
    tick = envelope(highpass(noise(0.01, 11), 3000), attack=0.0002, decay=0.0015, release=0.002)
    return normalize(mix((0, 1.0, body), (0, 0.5, tick)), 0.7)


def coin():
    def tone(f, seconds, decay):
        sine = osc("sine", f, seconds)
        square = osc("square", f, seconds)
        return envelope([0.6 * a + 0.4 * b for a, b in zip(sine, square)], attack=0.001, decay=decay,
                        release=0.02)
    return normalize(mix((0, 0.8, tone(note("B5"), 0.09, 0.2)), (0.07, 1.0, tone(note("E6"), 0.3, 0.09))), 0.75)


def hit(variant):
    seed = 100 + variant
    start, end = [(190, 55), (160, 48), (230, 70)][variant]
    length = [0.16, 0.18, 0.15][variant]
    thump = envelope(osc("sine", start, length, sweep_to=end), attack=0.001, decay=0.05, release=0.02)
    crack = envelope(lowpass(noise(length, seed), [2500, 1800, 3200][variant]), attack=0.0005,
                     decay=0.018, release=0.02)
    return normalize(mix((0, 1.0, thump), (0, 0.9, crack)), 0.85)


def swing():
    length = 0.3
    n = frames(length)
    center = lambda i: 350.0 * (2600.0 / 350.0) ** math.sin(math.pi * i / n)
    whoosh = bandpass(noise(length, 200), center, q=2.5)
    shape = [math.sin(math.pi * i / n) ** 1.5 for i in range(n)]
    return normalize(fade_edges([v * g for v, g in zip(whoosh, shape)]), 0.7)


def shot():
    burst = envelope(lowpass(noise(0.22, 300), lambda i: 6000.0 * math.exp(-i / (0.03 * RATE)) + 400),
                     attack=0.0005, decay=0.04, release=0.03)
    thump = envelope(osc("sine", 120, 0.2, sweep_to=45), attack=0.001, decay=0.045, release=0.03)
    return normalize(mix((0, 1.0, burst), (0, 0.8, thump)), 0.85)


def merge():
    rise = envelope(osc("sine", 420, 0.16, sweep_to=980), attack=0.004, decay=0.09, release=0.03)
    sparkle = envelope(osc("triangle", 1960, 0.12), attack=0.002, decay=0.04, release=0.03)
    return normalize(mix((0, 1.0, rise), (0.06, 0.35, sparkle)), 0.7)


def pluck(f, seconds, decay, kind="triangle"):
    return envelope(osc(kind, f, seconds), attack=0.004, decay=decay, release=0.03)


def win():
    layers = []
    for k, name in enumerate(["C5", "E5", "G5"]):
        layers.append((0.11 * k, 0.8, pluck(note(name), 0.3, 0.12)))
    final = [0.6 * a + 0.4 * b for a, b in zip(osc("triangle", note("C6"), 0.8, vibrato=(5.5, 0.004)),
                                              osc("sine", note("G5"), 0.8))]
    layers.append((0.33, 1.0, envelope(final, attack=0.006, decay=0.35, release=0.12)))
    dry = mix(*layers)
    echo = mix((0, 1.0, dry), (0.12, 0.3, dry))
    return normalize(fade_edges(echo), 0.75)


def lose():
    layers = []
    for k, name in enumerate(["G4", "F#4", "F4"]):
        layers.append((0.26 * k, 1.0, envelope(lowpass(osc("square", note(name), 0.26), 1800), attack=0.01,
                                              decay=0.3, release=0.04)))
    last = lowpass(osc("square", note("E4"), 0.75, vibrato=(6.0, 0.012)), 1500)
    layers.append((0.78, 1.0, envelope(last, attack=0.01, decay=0.45, release=0.2)))
    return normalize(fade_edges(mix(*layers)), 0.7)


def back_home():
    first = envelope(osc("sine", note("E5"), 0.12), attack=0.006, decay=0.08, release=0.02)
    second = envelope(osc("sine", note("A4"), 0.18), attack=0.006, decay=0.08, release=0.04)
    return normalize(mix((0, 1.0, first), (0.1, 1.0, second)), 0.7)


def music_loop():
    """Four seconds at 120 beats a minute: C, A minor, F, G, a chord each second. Every note's tail is
    wrapped around to the start, so the loop joins without a seam."""
    beat = 0.5
    length = frames(8 * beat)
    chords = [("C3", ["C5", "E5", "G5"]), ("A2", ["A4", "C5", "E5"]),
              ("F2", ["F4", "A4", "C5"]), ("G2", ["G4", "B4", "D5"])]
    layers = []
    for c, (bass, arp) in enumerate(chords):
        t0 = c * 2 * beat
        for k in range(4):  # eighth-note bass
            layers.append((t0 + k * beat / 2, 0.55, pluck(note(bass), 0.24, 0.12, "triangle")))
        for k in range(8):  # sixteenth-note arpeggio, up and down
            name = (arp + arp[1:2])[k % 4]
            layers.append((t0 + k * beat / 4, 0.22, pluck(note(name), 0.16, 0.05, "sine")))
    for k in range(8):
        kick = envelope(osc("sine", 110, 0.18, sweep_to=42), attack=0.001, decay=0.05, release=0.03)
        layers.append((k * beat, 0.8, kick))
        hat = envelope(highpass(noise(0.05, 400 + k), 5000), attack=0.0005, decay=0.01, release=0.01)
        layers.append((k * beat + beat / 2, 0.25, hat))
    full = mix(*layers)
    loop = full[:length] + [0.0] * max(0, length - len(full))
    for i in range(length, len(full)):
        loop[i - length] += full[i]
    return normalize(loop, 0.6)


# key, file stem, maker
SOUNDS = [
    ("Sound Click", "click", click),
    ("Sound Coin", "coin", coin),
    ("Sound Hit 1", "hit_1", lambda: hit(0)),
    ("Sound Hit 2", "hit_2", lambda: hit(1)),
    ("Sound Hit 3", "hit_3", lambda: hit(2)),
    ("Sound Swing", "swing", swing),
    ("Sound Shot", "shot", shot),
    ("Sound Merge", "merge", merge),
    ("Sound Win", "win", win),
    ("Sound Lose", "lose", lose),
    ("Sound Back Home", "back_home", back_home),
    ("Music Loop", "music_loop", music_loop),
]


def write_wav(path, samples):
    ints = [max(-32767, min(32767, int(round(v * 32767)))) for v in samples]
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(ints), *ints))


def catalog_lines():
    return ['  "%s": {"kind": "asset", "path": "sounds/%s.json"}' % (key, stem) for key, stem, _ in SOUNDS]


def main(argv):
    if "--list" in argv:
        print(",\n".join(catalog_lines()))
        return 0
    os.makedirs(OUT, exist_ok=True)
    total = 0
    for key, stem, make in SOUNDS:
        samples = make()
        wav = os.path.join(OUT, stem + ".wav")
        write_wav(wav, samples)
        with open(os.path.join(OUT, stem + ".json"), "w", encoding="utf-8") as f:
            json.dump({"type": "AudioClip", "fields": {"file": "sounds/%s.wav" % stem}}, f)
            f.write("\n")
        size = os.path.getsize(wav)
        total += size
        print("%-16s %-22s %6.3f s %8d bytes" % (key, stem + ".wav", len(samples) / RATE, size))
    print("total %d bytes" % total)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
