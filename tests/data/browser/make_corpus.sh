#!/usr/bin/env bash
# Makes the damaged picture files that the card tests open. Run from this folder; the output
# is committed, so this only needs to run again when the set changes.
set -eu
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 160x120 gradient:orange-navy "$tmp/good.jpg"
convert -size 160x120 gradient:orange-navy "$tmp/good.gif"
convert -size 160x120 gradient:orange-navy -type TrueColor "BMP3:$tmp/good.bmp"

convert -size 64x48 gradient:gold-teal picture-64x48.gif
: > zero.jpg; : > zero.gif; : > zero.bmp
python3 - "$tmp" <<'PY'
import random, struct, sys
tmp = sys.argv[1]
rnd = random.Random(1234)
for ext in ("jpg", "gif", "bmp"):
    open(f"noise.{ext}", "wb").write(bytes(rnd.randrange(256) for _ in range(2048)))
    good = open(f"{tmp}/good.{ext}", "rb").read()
    open(f"truncated.{ext}", "wb").write(good[: len(good) // 3])

# A JPEG whose frame header claims 40000 x 40000 pixels, followed by a small picture's data.
good = bytearray(open(f"{tmp}/good.jpg", "rb").read())
i = 2
while i < len(good):
    marker = good[i + 1]
    length = struct.unpack(">H", good[i + 2 : i + 4])[0]
    if marker in (0xC0, 0xC1, 0xC2):
        good[i + 5 : i + 9] = struct.pack(">HH", 40000, 40000)
        break
    i += 2 + length
open("huge-header.jpg", "wb").write(good)

# A real JPEG under a name that only contains ".JPG".
open("holiday.JPG.txt", "wb").write(open(f"{tmp}/good.jpg", "rb").read())
PY
