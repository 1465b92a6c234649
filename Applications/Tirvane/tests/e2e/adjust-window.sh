#!/usr/bin/env bash
# The adjust tool in the built editor on a virtual X server, driven as a user drives it with xdotool: the
# editor opens a generated photo with the adjust panel showing; each of the nine centre-filled sliders is
# dragged, and a grab taken with the button still held shows the photo changed; Ctrl+Z and Ctrl+Shift+Z
# bring back the grabs before and after the last drag (Ctrl+Y, the first redo key, does not reach the
# editor under xdotool); holding B shows the original photo.
# Usage: adjust-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/editor-session.sh"
title="${GLIMMORA_E2E_TITLE:-Zelbor Glimmora – photo.jpg}"

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  check() { python3 "$here/adjust-grab.py" "$@"; }
  fail() { echo "$1" >&2; cat "$work/editor.log" >&2; exit 1; }
  e2e_start_editor "$glimmora" "$work/photo.jpg"
  e2e_editor_window "$title"
  xdotool windowsize "$window" 1600 1000 windowmove "$window" 0 0
  sleep 1
  e2e_grab_opened opened
  mapfile -t filled < <(check sliders "$work/opened.xwd")
  [ "${#filled[@]}" = 12 ] || fail "Expected the twelve slider bars, found: ${filled[*]:-none}"
  # The sharpen, details and blur sliders (the seventh to ninth bars) change edges only, which this photo
  # of flat quadrants lacks: the centre-filled nine are dragged.
  rows=("${filled[@]:0:6}" "${filled[@]:9:3}")
  previous=opened
  for index in "${!rows[@]}"; do
    read -r x y <<<"${rows[$index]}"
    # Press at the right end of the groove (the value jumps there) and drag to the left, still held.
    xdotool mousemove "$((x - 3))" "$y" mousedown 1
    sleep 0.3
    for offset in 8 14 20 26; do
      xdotool mousemove "$((x - offset))" "$y"
      sleep 0.2
    done
    e2e_grab_until "held$index" differ "$previous" || fail "Slider $index: the photo did not change while held"
    xdotool mouseup 1
    e2e_grab_settled "after$index"
    previous="after$index"
  done
  last=$(( ${#rows[@]} - 1 ))
  xdotool key ctrl+z
  e2e_grab_until undone same "after$((last - 1))" || fail "Ctrl+Z did not bring back the photo before the last drag"
  xdotool key ctrl+shift+z
  e2e_grab_until redone same "after$last" || fail "Ctrl+Shift+Z did not bring back the last drag"
  xdotool keydown b
  original_shown=0
  e2e_grab_until original same opened && original_shown=1
  xdotool keyup b
  [ "$original_shown" = 1 ] || fail "Holding B did not show the original photo"
  exit 0
fi

e2e_run_on_display "$1" "$2" photo.jpg
