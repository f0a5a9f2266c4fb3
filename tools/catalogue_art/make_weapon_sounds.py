#!/usr/bin/env python3
"""Synthesises the weapons' attack sounds, one per attack kind, as 16-bit mono WAV files under
assets/catalogue/sounds (the paths assets/catalogue/items.json names). Seeded, so every run
writes the same files.

    python3 tools/catalogue_art/make_weapon_sounds.py [assets folder]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "audio_synth"))
from synth import mix, noise_burst, swoosh, tone, write_wav  # noqa: E402

SOUNDS = {
    "Slash": lambda: mix((swoosh(0.28, 1), 1.6)),
    "Chop": lambda: mix((swoosh(0.2, 2), 1.2), (tone(0.25, 180, 70, 0.06), 0.8),
                        (noise_burst(0.2, 0.002, 0.04, 0.7, 3), 0.6)),
    "ShootLight": lambda: mix((noise_burst(0.3, 0.001, 0.05, 0.35, 4), 1.0),
                              (tone(0.2, 900, 200, 0.03), 0.3)),
    "ShootHeavy": lambda: mix((noise_burst(0.8, 0.003, 0.2, 0.85, 5), 1.6),
                              (tone(0.7, 90, 35, 0.25), 0.9)),
}


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "assets")
    folder = os.path.join(assets, "catalogue", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(os.path.join(folder, f"Attack{name}.wav"), make())


if __name__ == "__main__":
    main()
