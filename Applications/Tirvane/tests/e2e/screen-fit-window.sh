#!/usr/bin/env bash
# The window on the screen it opens on: the editor runs on a 1600 x 1000 screen under a window manager
# (openbox), its window is moved towards the bottom right, and it is quit with Ctrl+Q, which stores the
# window's place and size. Started again on a 1280 x 720 screen, its window, frame and all, lies inside that
# screen. The grabs of both runs are kept as PNGs when GLIMMORA_E2E_GRABS names a folder.
# Usage: screen-fit-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/editor-session.sh"
title="${GLIMMORA_E2E_TITLE:-Zelbor Glimmora – photo.jpg}"

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  check() { python3 "$here/session-grab.py" "$@"; }
  fail() { echo "$1" >&2; cat "$work/editor.log" >&2; exit 1; }
  keep() {
    [ -n "${GLIMMORA_E2E_GRABS:-}" ] || return 0
    mkdir -p "$GLIMMORA_E2E_GRABS"
    python3 "$here/save-format-grab.py" png "$work/$1.xwd" "$GLIMMORA_E2E_GRABS/$1.png"
  }
  # The frame of the window on the screen: left top right bottom (the client's place widened by the
  # window manager's frame extents).
  frame_of() {
    local x y w h extents l r t b
    x="$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')"
    y="$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')"
    w="$(xwininfo -id "$1" | awk '/^ *Width:/ {print $2}')"
    h="$(xwininfo -id "$1" | awk '/^ *Height:/ {print $2}')"
    extents="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')"
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
  }

  # First run on the large screen: the window is moved so that it would reach past a smaller screen's
  # right and bottom edges, then the editor is quit as a user quits it.
  e2e_start_window_manager || exit 1
  e2e_start_editor "$glimmora" "$work/photo.jpg"
  e2e_editor_window "$title"
  e2e_grab_opened large
  xdotool windowmove "$window" 300 280
  sleep 2
  read -r left top right bottom <<<"$(frame_of "$window")"
  [ "$right" -gt 1280 ] && [ "$bottom" -gt 720 ] || fail "The window did not move: frame $left $top $right $bottom"
  e2e_grab large
  keep large
  xdotool key ctrl+q
  for _ in $(seq 1 120); do
    kill -0 "$editor" 2>/dev/null || break
    sleep 0.5
  done
  kill -0 "$editor" 2>/dev/null && fail "The editor did not end on Ctrl+Q"
  wait "$editor" 2>/dev/null || true
  mv "$work/editor.log" "$work/editor-large.log"

  # The large screen goes; the next start is on a small one.
  kill "$E2E_XSERVER" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$E2E_XSERVER" 2>/dev/null || break
    sleep 0.1
  done
  E2E_SCREEN=1280x720 e2e_start_display "$work" || exit 1
  small_server="$xserver"
  stop_small() { e2e_stop_editor; kill "$small_server" 2>/dev/null || true; }
  e2e_start_window_manager || exit 1
  e2e_start_editor "$glimmora" "$work/photo.jpg"
  trap stop_small EXIT
  e2e_editor_window "$title"
  e2e_grab_opened small
  keep small
  read -r left top right bottom <<<"$(frame_of "$window")"
  echo "The window's frame on the 1280 x 720 screen: ($left, $top) to ($right, $bottom)"
  # The window may not be narrower than 1280 pixels: as wide as this screen, its own area lies in it and
  # only the window manager's side borders may stand past the edges.
  read -r l r _ _ <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ' | tr , ' ')"
  width="$(xwininfo -id "$window" | awk '/^ *Width:/ {print $2}')"
  sides=0
  [ "$width" -ge 1280 ] && sides=$((l > r ? l : r))
  [ "$left" -ge "$((0 - sides))" ] && [ "$top" -ge 0 ] && [ "$right" -le "$((1280 + sides))" ] &&
    [ "$bottom" -le 720 ] ||
    fail "The window's frame ($left, $top) to ($right, $bottom) reaches past the 1280 x 720 screen"
  exit 0
fi

E2E_SCREEN=1600x1000 e2e_run_on_display "$1" "$2" photo.jpg
