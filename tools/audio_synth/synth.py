"""Small sound synthesiser shared by the asset tools: noise, tones and swooshes as lists of
floats, mixed and written as 16-bit mono WAV with the standard library only. Everything that
draws noise takes a seed, so a tool writes the same files on every run."""
import math
import random
import struct
import wave

RATE = 22050


def noise_burst(seconds, attack, decay, smooth, seed, rate=RATE):
    """Noise through a one-pole low-pass (smooth near 1 is darker), with a fast rise and an
    exponential fall."""
    rng = random.Random(seed)
    out, level = [], 0.0
    for i in range(int(seconds * rate)):
        t = i / rate
        level += (1 - smooth) * (rng.uniform(-1, 1) - level)
        out.append(level * min(1.0, t / attack) * math.exp(-t / decay))
    return out


def tone(seconds, start_hz, end_hz, decay, rate=RATE):
    """A sine gliding from start_hz to end_hz, falling away with time constant decay."""
    out, phase = [], 0.0
    for i in range(int(seconds * rate)):
        t = i / rate
        phase += 2 * math.pi * (start_hz + (end_hz - start_hz) * t / seconds) / rate
        out.append(math.sin(phase) * math.exp(-t / decay))
    return out


def mix(*tracks):
    """(samples, gain) pairs added together, the result as long as the longest."""
    length = max(len(t) for t, _ in tracks)
    return [sum(t[i] * g for t, g in tracks if i < len(t)) for i in range(length)]


def swoosh(seconds, seed, rate=RATE):
    """Noise whose brightness swells and fades, like air cut by a blade."""
    rng = random.Random(seed)
    out, level = [], 0.0
    n = int(seconds * rate)
    for i in range(n):
        shape = math.sin(math.pi * i / n)
        level += (0.05 + 0.5 * shape) * (rng.uniform(-1, 1) - level)
        out.append(level * shape ** 2)
    return out


def write_wav(path, samples, rate=RATE, peak_level=0.8):
    """Scales the loudest sample to peak_level of full scale and writes 16-bit mono."""
    peak = max(1e-9, max(abs(s) for s in samples))
    frames = b"".join(struct.pack("<h", round(s / peak * peak_level * 32767)) for s in samples)
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(frames)
