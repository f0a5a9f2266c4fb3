#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops as 16-bit mono WAV files under
assets/Sounds. Effects are short one-shots (the alarm and the saw's buzz loop whole cycles, so
they repeat seamlessly); each music track is some twenty bars in sections, rendered into a ring,
every note's tail wrapping round to the start, so the loop has no seam. Levels leave headroom:
several effects, the alarm and the music sound together. Seeded: every run writes the same files.

    python3 tools/audio_synth/make_game_sounds.py [assets folder]
"""
import math
import os
import random
import sys

from synth import RATE, mix, noise_burst, swoosh, tone, write_wav

MUSIC_RATE = 12000
# Peak level of each sound, of full scale: quieter for what repeats or lasts (steps, coins that
# come in showers, the alarm, the saw's buzz, the music), so that what they sound over still
# stands out. Others: 0.8.
LEVELS = {"Step": 0.35, "Coin": 0.5, "Alarm": 0.5, "Saw": 0.6, "Beep": 0.6, "music": 0.45}


def note_hz(name):
    """'A4' → 440 Hz; sharps as 'C#4'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if name[1] == "#" else 0)
    octave = int(name[-1])
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def chime(seconds, hz, decay, brightness=0.3):
    """A bell-like tone: a sine with a few inharmonic partials."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        v = math.sin(2 * math.pi * hz * t) + brightness * math.sin(2 * math.pi * hz * 2.76 * t) * \
            math.exp(-t / (decay * 0.4))
        out.append(v * math.exp(-t / decay) * min(1.0, t / 0.002))
    return out


def sequence(*parts):
    """(offset seconds, samples) pairs laid on one track."""
    length = max(int(at * RATE) + len(s) for at, s in parts)
    out = [0.0] * length
    for at, s in parts:
        start = int(at * RATE)
        for i, v in enumerate(s):
            out[start + i] += v
    return out


def siren(seconds, base_hz, depth_hz):
    """A two-tone siren over one sweep period; base_hz × seconds is whole, so it loops."""
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        phase = 2 * math.pi * (base_hz * t - depth_hz * seconds / (2 * math.pi) *
                               math.cos(2 * math.pi * t / seconds))
        out.append(math.sin(phase) + 0.35 * math.sin(2 * phase) + 0.15 * math.sin(3 * phase))
    return out


def buzz(seconds, hz, seed):
    """A sawtooth with grit; hz × seconds is whole, so it loops."""
    rng = random.Random(seed)
    return [((hz * i / RATE) % 1.0 * 2 - 1) * 0.7 + rng.uniform(-0.3, 0.3)
            for i in range(int(seconds * RATE))]


EFFECTS = {
    "Button": lambda: mix((tone(0.07, 1400, 900, 0.02), 1.0),
                          (noise_burst(0.03, 0.001, 0.006, 0.3, 1), 0.3)),
    "Coin": lambda: sequence((0, chime(0.12, note_hz("B5"), 0.05)),
                             (0.07, chime(0.3, note_hz("E6"), 0.1))),
    "Key": lambda: sequence(*[(0.05 * k, chime(0.2, note_hz(n), 0.06, 0.6))
                              for k, n in enumerate(["A6", "E6", "A6"])]),
    "LootBox": lambda: sequence((0, noise_burst(0.15, 0.001, 0.03, 0.6, 2)),
                                *[(0.08 + 0.06 * k, chime(0.3, note_hz(n), 0.1))
                                  for k, n in enumerate(["C5", "E5", "G5", "C6"])]),
    "Alarm": lambda: siren(1.0, 700, 180),
    "Win": lambda: sequence(*[(0.12 * k, chime(0.5, note_hz(n), 0.2))
                              for k, n in enumerate(["C5", "E5", "G5"])],
                            (0.36, chime(0.9, note_hz("C6"), 0.35)),
                            (0.36, chime(0.9, note_hz("G5"), 0.35)),
                            (0.36, chime(0.9, note_hz("E5"), 0.35))),
    "Lose": lambda: sequence((0, tone(0.35, note_hz("G4"), note_hz("F#4"), 0.2)),
                             (0.3, tone(0.35, note_hz("F4"), note_hz("E4"), 0.2)),
                             (0.6, tone(0.7, note_hz("D#4"), note_hz("C4"), 0.3))),
    "Step": lambda: mix((noise_burst(0.09, 0.002, 0.02, 0.92, 3), 1.0),
                        (tone(0.08, 110, 70, 0.02), 0.5)),
    "Blow": lambda: mix((tone(0.25, 160, 50, 0.06), 1.0),
                        (noise_burst(0.2, 0.001, 0.04, 0.75, 4), 0.8)),
    "Death": lambda: mix((tone(0.45, 500, 120, 0.15), 0.6),
                         (noise_burst(0.3, 0.002, 0.08, 0.85, 5), 0.8)),
    "Explosion": lambda: mix((noise_burst(0.8, 0.003, 0.22, 0.88, 6), 1.6),
                             (tone(0.7, 80, 30, 0.25), 1.0)),
    "Saw": lambda: buzz(0.5, 110, 7),
    "Laser": lambda: mix((tone(0.25, 2200, 300, 0.08), 1.0), (tone(0.25, 1100, 150, 0.08), 0.4)),
    "Teleport": lambda: mix((tone(0.45, 200, 1600, 0.3), 0.6), (swoosh(0.45, 8), 1.0)),
    "Switch": lambda: sequence((0, noise_burst(0.03, 0.0005, 0.005, 0.2, 9)),
                               (0.05, noise_burst(0.04, 0.0005, 0.008, 0.4, 10))),
    "Purchase": lambda: sequence((0, chime(0.3, note_hz("G5"), 0.1)),
                                 (0.09, chime(0.5, note_hz("D6"), 0.2))),
    "Reward": lambda: sequence(*[(0.05 * k, chime(0.3, note_hz(n), 0.1, 0.5))
                                 for k, n in enumerate(["E6", "G6", "B6", "E7", "B6", "E7"])]),
    "Star": lambda: chime(0.25, note_hz("A6"), 0.08),
    "Beep": lambda: sequence((0, tone(0.08, 1760, 1760, 0.05)), (0.12, tone(0.08, 1760, 1760, 0.05))),
}


class Ring:
    """A loop of music: notes laid in it wrap round the end, so the loop has no seam."""

    def __init__(self, seconds):
        self.samples = [0.0] * int(seconds * MUSIC_RATE)

    def add(self, at, wave):
        n = len(self.samples)
        start = int(at * MUSIC_RATE)
        for i, v in enumerate(wave):
            self.samples[(start + i) % n] += v


def voice(seconds, hz, attack, release, shape):
    """One note: a wave of the given shape with attack and release ramps."""
    out = []
    n = int(seconds * MUSIC_RATE)
    for i in range(n):
        t = i / MUSIC_RATE
        env = min(1.0, t / attack) * min(1.0, (seconds - t) / release)
        out.append(shape(2 * math.pi * hz * t) * max(0.0, env))
    return out


def soft_square(phase):
    return math.tanh(2.5 * math.sin(phase))


def pad_wave(phase):
    return math.sin(phase) + 0.3 * math.sin(2 * phase + 0.5) + 0.15 * math.sin(3 * phase)


def hat(seed):
    rng = random.Random(seed)
    n = int(0.05 * MUSIC_RATE)
    out, prev = [], 0.0
    for i in range(n):
        white = rng.uniform(-1, 1)
        out.append((white - prev) * math.exp(-i / (0.012 * MUSIC_RATE)))  # a high-pass tick
        prev = white
    return out


def kick():
    return [math.sin(2 * math.pi * (55 * t + 60 * (1 - math.exp(-t / 0.03)) * 0.03)) *
            math.exp(-t / 0.12) for t in (i / MUSIC_RATE for i in range(int(0.3 * MUSIC_RATE)))]


def track(bpm, sections, bass_pattern, seed):
    """Sections of (chords, arpeggio pattern or None, drums): one chord (a list of note names) a
    bar."""
    beat = 60.0 / bpm
    bars = [(chord, arp, drums) for chords, arp, drums in sections for chord in chords]
    ring = Ring(beat * 4 * len(bars))
    rng = random.Random(seed)
    for bar, (chord, arp_pattern, drums) in enumerate(bars):
        bar_at = bar * 4 * beat
        for name in chord[1:]:
            ring.add(bar_at, [v * 0.12 for v in voice(4 * beat, note_hz(name), 0.4, 0.8,
                                                          pad_wave)])
        root = note_hz(chord[0]) / 2
        for step, mult in bass_pattern:
            ring.add(bar_at + step * beat,
                     [v * 0.35 for v in voice(beat * 0.45, root * mult, 0.01, 0.08, soft_square)])
        for step, index in arp_pattern or []:
            hz = note_hz(chord[1 + index % (len(chord) - 1)]) * 2
            ring.add(bar_at + step * beat,
                     [v * 0.12 for v in voice(beat * 0.4, hz, 0.005, 0.15, math.sin)])
        if drums:
            for b in range(4):
                ring.add(bar_at + b * beat, [v * 0.5 for v in kick()] if b % 2 == 0 else [])
                ring.add(bar_at + (b + 0.5) * beat, [v * 0.15 for v in hat(rng.random())])
    return ring.samples


STEALTH_A = [["A3", "A3", "C4", "E4"], ["F3", "F3", "A3", "C4"], ["D3", "D3", "F3", "A3"],
             ["E3", "E3", "G#3", "B3"]]
STEALTH_B = [["D3", "D3", "F3", "A3"], ["E3", "E3", "G#3", "B3"]]
STEALTH_ARP = [(0, 0), (0.75, 1), (1.5, 2), (2.25, 1), (3, 0), (3.5, 2)]
CHASE_A = [["D3", "D3", "F3", "A3"], ["A#2", "A#2", "D3", "F3"], ["C3", "C3", "E3", "G3"],
           ["A2", "A2", "C#3", "E3"]]
CHASE_B = [["G2", "G2", "A#2", "D3"], ["A#2", "A#2", "D3", "F3"], ["G2", "G2", "A#2", "D3"],
           ["A2", "A2", "C#3", "E3"]]
CHASE_ARP = [(s * 0.5, k) for k, s in enumerate(range(8))]

MUSIC = {
    # Creeping: slow, minor, sparse drums; a bare first pass, then the arpeggio and a turn.
    "MusicStealth": lambda: track(100, [(STEALTH_A, None, False), (STEALTH_A, STEALTH_ARP, True),
                                        (STEALTH_B, STEALTH_ARP[::2], True)],
                                  [(0, 1), (1.5, 1), (2.5, 1.5), (3, 1)], 11),
    # Tense and quicker, with a darker middle.
    "MusicChase": lambda: track(128, [(CHASE_A, CHASE_ARP, True), (CHASE_B, CHASE_ARP[::-1], True),
                                      (CHASE_A, CHASE_ARP, True)],
                                [(0, 1), (0.5, 1), (1, 2), (1.5, 1), (2, 1), (2.5, 1), (3, 2),
                                 (3.5, 1.5)], 12),
}


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "assets")
    folder = os.path.join(assets, "Sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in EFFECTS.items():
        write_wav(os.path.join(folder, f"{name}.wav"), make(), peak_level=LEVELS.get(name, 0.8))
    for name, make in MUSIC.items():
        write_wav(os.path.join(folder, f"{name}.wav"), make(), MUSIC_RATE, LEVELS["music"])


if __name__ == "__main__":
    main()
