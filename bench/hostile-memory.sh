#!/bin/sh
# Peak memory and time of pellory-batch on hostile files that claim far more than
# they hold, against the targets the product must meet:
#   a 297-byte GIF with a 16928 x 9354 screen            <= 700 MB
#   a 1054-byte truncated 24-bit BMP of 16000 x 16000     <= 1.1 GB
#   an icon holding a truncated 16383 x 16383 PNG          <= 1.2 GB
#   PNGs (alone and in an icon) whose tEXt, zTXt, iTXt or sCAL chunk claims
#   1.7-2.1 GB in a few hundred bytes                     < 50 MB and < 0.1 s each
#
#   bench/hostile-memory.sh [PELLORY_BATCH]
#
# The files are made here (in $PELLORY_BENCH_DIR, /tmp/pellory-hostile by default);
# each is converted alone (--sharpen 50 -j 1) under /usr/bin/time -v. Prints, per
# file: its size, the pixels it claims, peak resident memory, bytes per claimed
# pixel, seconds, the reason pellory-batch gave (or "converted") and whether the
# target is met. Exits 1 when a target is missed.
set -eu
cd "$(dirname "$0")/.."
ROOT=$PWD
WORK=${PELLORY_BENCH_DIR:-/tmp/pellory-hostile}
BATCH=${1:-}
if [ -z "$BATCH" ]; then
  BUILD=$ROOT/build/bench-release
  if [ ! -x "$BUILD/pellory-batch" ] || [ -n "$(find src -newer "$BUILD/pellory-batch" \( -name '*.cpp' -o -name '*.h' \) | head -1)" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j2 --target pellory-batch >/dev/null
  fi
  BATCH=$BUILD/pellory-batch
fi
[ -x /usr/bin/time ] || { echo "hostile-memory: needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

rm -rf "$WORK"
mkdir -p "$WORK/files"
python3 - "$WORK/files" <<'PY'
import struct, sys, zlib
out = sys.argv[1]

def chunk(kind, data, length=None):
    length = len(data) if length is None else length
    return struct.pack('>I', length) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

SIG = b'\x89PNG\r\n\x1a\n'
def ihdr(w, h, colour=6):
    return chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, colour, 0, 0, 0))

def icon(entry, w=0, h=0):
    # One directory entry; 0 stands for 256 in the directory.
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', w, h, 0, 0, 1, 32, len(entry), 22) + entry

def save(name, data, pixels):
    with open(f'{out}/{name}', 'wb') as f:
        f.write(data)
    with open(f'{out}/{name}.pixels', 'w') as f:
        f.write(str(pixels))

# GIF: a 16928 x 9354 logical screen, one 1 x 1 frame, a comment to pass 100 bytes.
screen = (16928, 9354)
gif = b'GIF89a' + struct.pack('<HHBBB', *screen, 0x80, 0, 0) + b'\x00\x00\x00\xff\xff\xff'
gif += b'\x21\xfe' + bytes([200]) + b'x' * 200 + b'\x00'
gif += b'\x2c' + struct.pack('<HHHHB', 0, 0, 1, 1, 0) + b'\x02\x02\x44\x01\x00' + b'\x3b'
gif += b'\x00' * (297 - len(gif)) if len(gif) < 297 else b''
save('screen-16928x9354.gif', gif, screen[0] * screen[1])

# BMP: 16000 x 16000, 24 bits, cut after 1000 bytes of pixels.
w = h = 16000
row = (w * 3 + 3) & ~3
bmp = b'BM' + struct.pack('<IHHI', 54 + row * h, 0, 0, 54)
bmp += struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, row * h, 2835, 2835, 0, 0)
bmp += b'\x80' * 1000
save('truncated-16000x16000.bmp', bmp, w * h)

# Icon: a PNG entry of 16383 x 16383 whose image data stops after a few rows.
side = 16383
raw = b''.join(b'\x00' + b'\x40' * (side * 4) for _ in range(4))
png = SIG + ihdr(side, side) + chunk(b'IDAT', zlib.compress(raw, 9)) 
save('icon-png-16383x16383.ico', icon(png), side * side)

# PNGs whose ancillary chunk claims 1.7 to 2.1 GB, after a valid 1 x 1 header.
small = SIG + ihdr(1, 1)
claims = {b'tEXt': 0x7ff00000, b'zTXt': 0x7fffffff, b'iTXt': 0x70000000, b'sCAL': 0x65000000}
for kind, length in claims.items():
    body = b'k\x00' + b'v' * 200
    data = small + struct.pack('>I', length) + kind + body
    name = kind.decode().lower()
    save(f'huge-{name}.png', data, 1)
    save(f'huge-{name}-in-icon.ico', icon(data, 1, 1), 1)
PY

LIMIT_GIF=700; LIMIT_BMP=1100; LIMIT_ICO=1200; LIMIT_CHUNK=50
missed=0
printf '%-32s %8s %12s %9s %9s %7s  %-44s %s\n' file bytes pixels "peak MB" "B/px" seconds result target
for f in "$WORK"/files/*; do
  case "$f" in *.pixels) continue ;; esac
  name=$(basename "$f")
  pixels=$(cat "$f.pixels")
  rm -rf "$WORK/run"; mkdir -p "$WORK/run"
  cp "$f" "$WORK/run/$name"
  /usr/bin/time -v -o "$WORK/time.txt" "$BATCH" --sharpen 50 -j 1 "$WORK/run/$name" >/dev/null 2>"$WORK/err.txt" || true
  peak_kb=$(awk -F': ' '/Maximum resident/ {print $2}' "$WORK/time.txt")
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$WORK/time.txt" | awk -F: '{ if (NF == 3) print $1*3600 + $2*60 + $3; else print $1*60 + $2 }')
  reason=$(sed -n "s|.*$name: ||p" "$WORK/err.txt" | head -1)
  [ -n "$reason" ] || reason=converted
  peak_mb=$((peak_kb / 1024))
  case "$name" in
    *.gif) limit=$LIMIT_GIF ;;
    *.bmp) limit=$LIMIT_BMP ;;
    icon-png-*) limit=$LIMIT_ICO ;;
    *) limit=$LIMIT_CHUNK ;;
  esac
  verdict="<= $limit MB: met"
  if [ "$peak_mb" -gt "$limit" ]; then verdict="<= $limit MB: MISSED"; missed=1; fi
  case "$name" in huge-*)
    if python3 -c "import sys; sys.exit(0 if float('$secs') < 0.1 else 1)"; then :; else verdict="$verdict, < 0.1 s: MISSED"; missed=1; fi ;;
  esac
  bpp=$(python3 -c "print(f'{$peak_kb * 1024 / $pixels:.2f}' if $pixels > 1 else '-')")
  printf '%-32s %8s %12s %9s %9s %7s  %-44.44s %s\n' "$name" "$(stat -c %s "$f")" "$pixels" "$peak_mb" "$bpp" "$secs" "$reason" "$verdict"
done
exit $missed
