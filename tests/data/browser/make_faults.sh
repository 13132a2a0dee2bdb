#!/usr/bin/env bash
# Makes the picture files that card and render must judge alike: a JPEG without its end marker,
# headers that claim more than their data holds, a top-down bitmap and a GIF frame with almost
# no data. Run from this folder; the output is committed.
set -eu
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 160x120 gradient:orange-navy -quality 90 "$tmp/good.jpg"
convert "$tmp/good.jpg" -interlace plane "$tmp/progressive.jpg"
convert -size 160x120 gradient:orange-navy -type TrueColor "BMP3:$tmp/good.bmp"
python3 - "$tmp" <<'PY'
import struct, sys
tmp = sys.argv[1]
good = open(f"{tmp}/good.jpg", "rb").read()
assert good.endswith(b"\xff\xd9")

# Every byte of picture data, only the end marker missing.
open("no-end-marker.jpg", "wb").write(good[:-2])

def claim(data, width, height):
    """The JPEG with its frame header claiming width x height."""
    data = bytearray(data)
    i = 2
    while i < len(data):
        marker = data[i + 1]
        length = struct.unpack(">H", data[i + 2 : i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            data[i + 5 : i + 9] = struct.pack(">HH", height, width)
            return bytes(data)
        i += 2 + length
    raise SystemExit("no frame header")

progressive = open(f"{tmp}/progressive.jpg", "rb").read()
# Within the size limit, but the data covers only a corner of what the header declares.
open("claims-more-baseline.jpg", "wb").write(claim(good, 2000, 1500))
open("claims-more-progressive.jpg", "wb").write(claim(progressive, 2000, 1500))
# A small progressive file that claims 20000 x 20000: far above the limit.
open("claims-huge-progressive.jpg", "wb").write(claim(progressive, 20000, 20000)[:527])

# The same bitmap stored top-down: negative height, rows from the top.
bmp = bytearray(open(f"{tmp}/good.bmp", "rb").read())
offset = struct.unpack("<I", bmp[10:14])[0]
width, height = struct.unpack("<ii", bmp[18:26])
row = (width * 3 + 3) // 4 * 4
rows = [bmp[offset + r * row : offset + (r + 1) * row] for r in range(height)]
bmp[22:26] = struct.pack("<i", -height)
bmp[offset:] = b"".join(reversed(rows))
open("top-down.bmp", "wb").write(bmp)

# A GIF whose 2000 x 2000 frame has three bytes of data, then its trailer.
gif = b"GIF89a" + struct.pack("<HHBBB", 2000, 2000, 0x80, 0, 0) + bytes([0, 0, 0, 255, 255, 255])
gif += b"\x2c" + struct.pack("<HHHHB", 0, 0, 2000, 2000, 0)
gif += b"\x02" + b"\x03\x84\x01\x00" + b"\x00" + b";"
open("frame-without-data.gif", "wb").write(gif)
PY
