#!/usr/bin/env python3
"""Synthesises the weapons' attack sounds, one per attack kind, as 16-bit mono WAV files under
assets/catalogue/sounds (the paths assets/catalogue/items.json names). Seeded, so every run
writes the same files.

    python3 tools/catalogue_art/make_weapon_sounds.py [assets folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def noise_burst(seconds, attack, decay, smooth, seed):
    """Noise through a one-pole low-pass (smooth near 1 is darker), with a fast rise and an
    exponential fall."""
    rng = random.Random(seed)
    out, level = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        level += (1 - smooth) * (rng.uniform(-1, 1) - level)
        out.append(level * min(1.0, t / attack) * math.exp(-t / decay))
    return out


def tone(seconds, start_hz, end_hz, decay):
    out, phase = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        phase += 2 * math.pi * (start_hz + (end_hz - start_hz) * t / seconds) / RATE
        out.append(math.sin(phase) * math.exp(-t / decay))
    return out


def mix(*tracks):
    length = max(len(t) for t, _ in tracks)
    return [sum(t[i] * g for t, g in tracks if i < len(t)) for i in range(length)]


def swoosh(seconds, seed):
    """Noise whose brightness swells and fades, like air cut by a blade."""
    rng = random.Random(seed)
    out, level = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        shape = math.sin(math.pi * i / n)
        level += (0.05 + 0.5 * shape) * (rng.uniform(-1, 1) - level)
        out.append(level * shape ** 2)
    return out


SOUNDS = {
    "Slash": lambda: mix((swoosh(0.28, 1), 1.6)),
    "Chop": lambda: mix((swoosh(0.2, 2), 1.2), (tone(0.25, 180, 70, 0.06), 0.8),
                        (noise_burst(0.2, 0.002, 0.04, 0.7, 3), 0.6)),
    "ShootLight": lambda: mix((noise_burst(0.3, 0.001, 0.05, 0.35, 4), 1.0),
                              (tone(0.2, 900, 200, 0.03), 0.3)),
    "ShootHeavy": lambda: mix((noise_burst(0.8, 0.003, 0.2, 0.85, 5), 1.6),
                              (tone(0.7, 90, 35, 0.25), 0.9)),
}


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    frames = b"".join(struct.pack("<h", round(s / peak * 0.8 * 32767)) for s in samples)
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(frames)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "assets")
    folder = os.path.join(assets, "catalogue", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(os.path.join(folder, f"Attack{name}.wav"), make())


if __name__ == "__main__":
    main()
