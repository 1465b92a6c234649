#!/usr/bin/env bash
# The fifth start of a profile asks for the rating: the editor's window, with its photo, is on the screen
# when the frameless rating window comes, modal over it; once the rating window is closed the photo shows
# and the editor goes on.
# Usage: rating-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/editor-session.sh"
title="Zelbor Glimmora – photo.jpg"

fail() {
  echo "$1" >&2
  xwininfo -root -tree >&2 || true
  cat "$work/editor.log" >&2
  exit 1
}

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  # Four starts before this one.
  mkdir -p "$XDG_CONFIG_HOME/Zelbor"
  printf '[General]\nlaunchCount=4\n' >"$XDG_CONFIG_HOME/Zelbor/Glimmora.conf"
  e2e_start_editor "$glimmora" "$work/photo.jpg"
  e2e_editor_window "$title"

  # The rating window: the editor's frameless window of 560 x 588 pixels.
  rating=""
  for _ in $(seq 1 300); do
    rating="$(xwininfo -root -tree | awk '/ 560x588\+/ {print $1; exit}')"
    [ -n "$rating" ] && break
    sleep 0.2
  done
  [ -n "$rating" ] || fail "No rating window appeared"
  xwininfo -id "$window" | grep -q "Map State: IsViewable" || fail "The editor's window is hidden under the rating"
  xprop -id "$rating" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$window")" ||
    fail "The rating window does not stand over the editor's window"

  # Closed with its own X (top right), the editor shows the photo and goes on.
  xdotool mousemove --window "$rating" 539 20 click 1
  for _ in $(seq 1 50); do
    xwininfo -root -tree | grep -q " 560x588+" || break
    sleep 0.2
  done
  ! xwininfo -root -tree | grep -q " 560x588+" || fail "The rating window did not close"
  for _ in $(seq 1 30); do
    xwd -silent -id "$window" -out "$work/window.xwd"
    python3 "$here/check-upright.py" "$work/window.xwd" --quiet && break
    sleep 1
  done
  python3 "$here/check-upright.py" "$work/window.xwd" || fail "The photo does not show after the rating"
  kill -0 "$editor" 2>/dev/null || fail "The editor ended with the rating window"
  grep -q '^launchCount=5$' "$XDG_CONFIG_HOME/Zelbor/Glimmora.conf" || fail "The start was not counted"
  exit 0
fi

e2e_run_on_display "$1" "$2" photo.jpg
