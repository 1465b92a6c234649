#!/usr/bin/env bash
# The film strip past a file the editor cannot open, in the built editor under a window manager (openbox),
# driven with xdotool: a folder holds a 1-bit BMP, a PNG whose header claims 40000 x 40000 pixels, and two
# photos. From the BMP, Ctrl+Right (the strip's Next) brings the alert about the PNG once; its OK lands on
# the photo after it. Ctrl+Left from there brings the alert once more and lands on the BMP. With
# GLIMMORA_E2E_GRABS set to a folder, the grabs of the steps are kept there as PNGs.
# Usage: film-strip-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/editor-session.sh"

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  fail() {
    echo "$1" >&2
    xwininfo -root -tree >&2 || true
    cat "$work/editor.log" >&2
    exit 1
  }
  grab() {
    e2e_grab_screen "$work/$1.xwd" || fail "Cannot grab the screen"
    if [ -n "${GLIMMORA_E2E_GRABS:-}" ]; then
      mkdir -p "$GLIMMORA_E2E_GRABS"
      python3 "$here/save-format-grab.py" png "$work/$1.xwd" "$GLIMMORA_E2E_GRABS/$1.png"
    fi
  }
  # Waits for the editor's window to carry the file's name.
  named() {
    local id
    id="$(e2e_wait_for_window "$editor" "Zelbor Glimmora – $1")" || fail "The editor ended"
    [ -n "$id" ] || fail "The editor did not go on to $1 ($2)"
  }
  # The key on the editor's window; the alert that comes is grabbed and answered with its OK (Return).
  # Fails unless exactly one alert comes before the window names the file.
  step_past_alert() {
    local key="$1" lands="$2" shown alert
    shown="$(e2e_top_windows)"
    xdotool windowactivate --sync "$window" key "$key"
    alert="$(e2e_wait_for_new_window $shown)"
    [ -n "$alert" ] || fail "No alert after $key"
    # The alert's own window (its content; a translucent window shows black in a grab of the screen
    # without a compositor), kept beside the screen.
    sleep 1
    client="$(xwininfo -id "$alert" -tree 2>/dev/null | awk '/^ +0x/ && / [0-9]+x[0-9]+\+/ {print $1}' | tail -n 1 || true)"
    if [ -n "$client" ] && [ -n "${GLIMMORA_E2E_GRABS:-}" ] &&
       xwd -silent -id "$client" -out "$work/alert.xwd" 2>/dev/null; then
      python3 "$here/save-format-grab.py" png "$work/alert.xwd" "$GLIMMORA_E2E_GRABS/alert-box-$lands.png"
    fi
    grab "alert-$lands"
    xdotool windowactivate --sync "$alert" key Return
    named "$lands" "after $key"
    sleep 1
    shown="$(e2e_top_windows)"
    [ "$(printf '%s\n' "$shown" | grep -c .)" = "$(printf '%s\n' "$before" | grep -c .)" ] ||
      fail "A window is left over after the step onto $lands"
    grab "on-$lands"
  }

  e2e_start_window_manager || exit 1
  folder="$work/folder"
  mkdir -p "$folder"
  cp "$work/photo.jpg" "$folder/photo.jpg"
  cp "$work/photo.jpg" "$folder/zphoto.jpg"
  python3 - "$folder" <<'EOF'
import struct, sys, zlib
folder = sys.argv[1]
# A 1-bit BMP of 64 x 32 pixels, stripes of black and white.
width, height = 64, 32
row = bytes([0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0])
pixels = row * height
header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
offset = 14 + len(header) + len(palette)
with open(f"{folder}/bmp1bit.bmp", "wb") as out:
    out.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + palette + pixels)
# A PNG whose header claims 40000 x 40000 pixels over the data of a few rows.
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
data = zlib.compress(b"\0" + b"\x80" * 120000)
with open(f"{folder}/bomb.png", "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 40000, 40000, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", data) + chunk(b"IEND", b""))
EOF

  e2e_start_editor "$glimmora" "$folder/bmp1bit.bmp"
  e2e_editor_window "Zelbor Glimmora – bmp1bit.bmp"
  sleep 3
  before="$(e2e_top_windows)"
  grab on-bmp1bit.bmp
  step_past_alert ctrl+Right photo.jpg
  step_past_alert ctrl+Left bmp1bit.bmp
  kill -0 "$editor" 2>/dev/null || fail "The editor ended"
  exit 0
fi

e2e_run_on_display "$1" "$2" photo.jpg
