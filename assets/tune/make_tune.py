#!/usr/bin/env python3
"""Synthesises Trovik's background tune and encodes it as assets/TrovikSND.mp3.

A cheerful 16-bar piece in C major at 120 beats a minute (about 34 seconds): a two-bar
intro of bell arpeggios, the main theme twice over C - Am - F - G, a bridge over
F - G - Em - Am and a cadence that rings out on C. Everything is made here from wave
tables (standard library only); GStreamer's LAME encoder turns the result into MP3.

    python3 assets/tune/make_tune.py [output.mp3]
"""
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

RATE = 44100
BPM = 120
BEAT = 60.0 / BPM
BARS = 16
TAIL = 2.5                      # seconds of ring-out after the last bar
LENGTH = int((BARS * 4 * BEAT + TAIL) * RATE)
TABLE = 4096

random.seed(20031)              # the same tune, sample for sample, on every run


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def table(harmonics):
    """One cycle of a wave made of (harmonic number, amplitude) pairs, peak-normalised."""
    t = [sum(a * math.sin(2 * math.pi * h * i / TABLE) for h, a in harmonics) for i in range(TABLE)]
    peak = max(abs(v) for v in t)
    return [v / peak for v in t]


LEAD = table([(1, 1.0), (2, 0.32), (3, 0.18), (4, 0.08), (5, 0.05)])
BELL = table([(1, 1.0), (2, 0.12), (3, 0.30), (5, 0.10)])
BASS = table([(1, 1.0), (2, 0.45), (3, 0.15)])
PAD = table([(h, 0.6 / h) for h in range(1, 9)])        # a soft, rounded saw

left = array.array('d', bytes(8 * LENGTH))
right = array.array('d', bytes(8 * LENGTH))


def envelope(n, attack, decay, sustain, release, length):
    """Level of an ADSR envelope at sample n of a note `length` samples long."""
    if n < attack:
        return n / attack
    if n < attack + decay:
        return 1.0 - (1.0 - sustain) * (n - attack) / decay
    if n < length:
        return sustain
    return max(0.0, sustain * (1.0 - (n - length) / release))


def voice(wave_table, note, start, beats, gain, pan, adsr, vibrato=0.0, pluck=0.0, detune=0.0):
    """Adds one note to the stereo buffers; pluck > 0 makes it decay exponentially."""
    attack, decay, release = int(adsr[0] * RATE), int(adsr[1] * RATE), int(adsr[3] * RATE)
    sustain = adsr[2]
    first = int(start * BEAT * RATE)
    length = int(beats * BEAT * RATE)
    total = length + release
    step = midi_hz(note) * (1.0 + detune) * TABLE / RATE
    gl = gain * math.cos((pan + 1) * math.pi / 4)
    gr = gain * math.sin((pan + 1) * math.pi / 4)
    phase = random.random() * TABLE
    for n in range(total):
        i = first + n
        if i >= LENGTH:
            break
        level = envelope(n, max(attack, 1), max(decay, 1), sustain, max(release, 1), length)
        if pluck:
            level *= math.exp(-n / (pluck * RATE))
        if vibrato and n > RATE // 5:
            phase += step * (1.0 + vibrato * math.sin(2 * math.pi * 5.2 * n / RATE))
        else:
            phase += step
        s = wave_table[int(phase) % TABLE] * level
        left[i] += s * gl
        right[i] += s * gr


def drum(kind, start, gain):
    first = int(start * BEAT * RATE)
    if kind == 'kick':
        length, phase = int(0.32 * RATE), 0.0
        for n in range(length):
            f = 48 + 90 * math.exp(-n / (0.03 * RATE))
            phase += 2 * math.pi * f / RATE
            s = math.sin(phase) * math.exp(-n / (0.11 * RATE)) * gain
            left[first + n] += s
            right[first + n] += s
    else:
        length = int((0.05 if kind == 'hat' else 0.18) * RATE)
        prev = 0.0
        pan = 0.35 if kind == 'hat' else -0.1
        gl, gr = math.cos((pan + 1) * math.pi / 4), math.sin((pan + 1) * math.pi / 4)
        for n in range(length):
            white = random.uniform(-1, 1)
            # The hat keeps only the hiss (a first difference); the clap keeps some body.
            s = (white - prev) if kind == 'hat' else 0.6 * white + 0.4 * prev
            prev = white
            s *= math.exp(-n / ((0.012 if kind == 'hat' else 0.05) * RATE)) * gain
            left[first + n] += s * gl
            right[first + n] += s * gr


# Chords, two per bar where the harmony moves at half-bar; roots for the bass.
C, Am, F, G, Em = (60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62), (52, 55, 59)
HARMONY = [C, G,  C, Am, F, G,  C, Am, F, G,  F, G, Em, Am,  F, C]
HALF_BAR = {14: (F, G)}

# The melody: (bar, beat in bar, length in beats, MIDI note), bars counted from 0.
THEME = [
    [(0, 1, 76), (1, .5, 79), (1.5, .5, 76), (2, 1, 72), (3, 1, 67)],
    [(0, .5, 69), (.5, .5, 72), (1, 1, 76), (2, .5, 74), (2.5, .5, 72), (3, 1, 69)],
    [(0, 1, 72), (1, 1, 77), (2, .5, 81), (2.5, .5, 79), (3, 1, 77)],
    [(0, .5, 74), (.5, .5, 76), (1, .5, 77), (1.5, .5, 79), (2, 2, 74)],
]
THEME_END = [(0, .5, 74), (.5, .5, 76), (1, .5, 77), (1.5, .5, 79), (2, 1, 83), (3, 1, 79)]
BRIDGE = [
    [(0, 1.5, 81), (1.5, .5, 79), (2, 1, 77), (3, 1, 72)],
    [(0, 1.5, 79), (1.5, .5, 77), (2, 1, 74), (3, 1, 71)],
    [(0, 1, 71), (1, .5, 76), (1.5, .5, 79), (2, 1, 83), (3, 1, 79)],
    [(0, 1.5, 81), (1.5, .5, 79), (2, 1, 76), (3, 1, 72)],
]
CADENCE = [[(0, 1, 77), (1, 1, 81), (2, 1, 79), (3, 1, 74)], [(0, 4, 72), (0, 4, 76)]]

melody = []
for bar, notes in enumerate(THEME + THEME[:3] + [THEME_END] + BRIDGE + CADENCE, start=2):
    melody += [(bar * 4 + b, d, n) for b, d, n in notes]


def render():
    lead_adsr = (0.012, 0.12, 0.55, 0.22)
    for start, beats, note in melody:
        voice(LEAD, note, start, beats * 0.92, 0.22, 0.05, lead_adsr, vibrato=0.004)
        # A quieter echo three eighths later, on the other side, for a glossy feel.
        voice(LEAD, note, start + 1.5, beats * 0.9, 0.07, -0.55, lead_adsr)
    for bar, chord in enumerate(HARMONY):
        halves = HALF_BAR.get(bar, (chord, chord))
        for half, ch in enumerate(halves):
            at = bar * 4 + half * 2
            last = bar == BARS - 1
            # Pad: the chord held, two slightly detuned layers spread left and right.
            for k, note in enumerate(ch):
                for detune, pan in ((-0.003, -0.6), (0.003, 0.6)):
                    voice(PAD, note, at, 4 if last else 2, 0.035, pan, (0.25, 0.3, 0.8, 0.6 if not last else 2.0),
                          detune=detune)
            # Bell arpeggio in eighths, an octave up.
            if not last:
                pattern = [ch[0], ch[1], ch[2], ch[1] + 12]
                for e in range(4):
                    voice(BELL, pattern[e] + 12, at + e * 0.5, 0.5, 0.09 if bar >= 2 else 0.13,
                          0.4 if e % 2 else -0.2, (0.004, 0.05, 0.5, 0.25), pluck=0.35)
            # Bass: the root on the beat and its octave on the off-beat.
            root = ch[0] - 24 if ch[0] - 24 >= 31 else ch[0] - 12
            if bar >= 1:
                voice(BASS, root, at, 1 if not last else 4, 0.30, 0.0, (0.005, 0.1, 0.7, 0.1 if not last else 1.5),
                      pluck=0.6)
                if not last:
                    voice(BASS, root + 12, at + 1.5, 0.5, 0.18, 0.0, (0.005, 0.05, 0.6, 0.08), pluck=0.3)
    for bar in range(2, BARS - 1):
        for beat in range(4):
            at = bar * 4 + beat
            if beat in (0, 2):
                drum('kick', at, 0.55)
            else:
                drum('clap', at, 0.16)
            drum('hat', at + 0.5, 0.10)
            if bar >= 10:
                drum('hat', at, 0.06)
    drum('kick', (BARS - 1) * 4, 0.55)


def fade_and_normalise():
    peak = max(max(abs(v) for v in left), max(abs(v) for v in right))
    scale = 0.89 / peak
    fade = int(1.2 * RATE)
    for i in range(LENGTH):
        g = scale
        if i > LENGTH - fade:
            g *= (LENGTH - i) / fade
        if i < 200:
            g *= i / 200
        left[i] *= g
        right[i] *= g


def write_wav(path):
    frames = array.array('h')
    for l, r in zip(left, right):
        frames.append(int(max(-1.0, min(1.0, l)) * 32767))
        frames.append(int(max(-1.0, min(1.0, r)) * 32767))
    if sys.byteorder == 'big':
        frames.byteswap()
    with wave.open(path, 'wb') as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames.tobytes())


def encode(wav, mp3):
    tmp = mp3 + '.part'
    subprocess.run(['gst-launch-1.0', '-q', 'filesrc', f'location={wav}', '!', 'wavparse', '!', 'audioconvert', '!',
                    'taginject', 'tags="title=Trovik,artist=\\"Korvel Software\\",album=Trovik"', '!',
                    'lamemp3enc', 'target=bitrate', 'bitrate=128', 'cbr=true', '!',
                    'id3v2mux', '!', 'filesink', f'location={tmp}'], check=True)
    os.replace(tmp, mp3)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'TrovikSND.mp3')
    if not shutil.which('gst-launch-1.0'):
        sys.exit('gst-launch-1.0 (GStreamer) is needed to encode the tune')
    render()
    fade_and_normalise()
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, 'TrovikSND.wav')
        write_wav(wav)
        if os.environ.get('TROVIK_KEEP_WAV'):
            shutil.copy(wav, os.environ['TROVIK_KEEP_WAV'])
        encode(wav, out)
    print(f'{out}: {LENGTH / RATE:.1f} s')


if __name__ == '__main__':
    main()
