#!/usr/bin/env bash
# The editor's window at its default size, 1280 × 685, and at 1920 × 1080, on a virtual X server: at each
# size the photo on the canvas takes most of the window's height (the bars above and below it keep only
# their own), measured in a grab of the window.
# Usage: layout-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/editor-session.sh"
title="${GLIMMORA_E2E_TITLE:-Zelbor Glimmora – photo.jpg}"

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  fail() { echo "$1" >&2; cat "$work/editor.log" >&2; exit 1; }
  e2e_start_editor "$glimmora" "$work/photo.jpg"
  e2e_editor_window "$title"
  for size in "1280 685" "1920 1080"; do
    read -r width height <<<"$size"
    xdotool windowsize "$window" "$width" "$height" windowmove "$window" 0 0
    # The window is laid out and the photo fitted anew after the resize: grab until it shows (bounded).
    shown=0
    for _ in $(seq 1 30); do
      sleep 1
      xwd -silent -id "$window" -out "$work/window.xwd" 2>/dev/null || continue
      if python3 "$here/layout-grab.py" "$work/window.xwd" 0.6 >/dev/null; then
        shown=1
        break
      fi
    done
    [ "$shown" = 1 ] || fail "At ${width}x${height} $(python3 "$here/layout-grab.py" "$work/window.xwd" 0.6)"
  done
  exit 0
fi

e2e_run_on_display "$1" "$2" photo.jpg
