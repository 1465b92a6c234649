#!/usr/bin/env bash
# The text tool in the built editor under a window manager (openbox), in its default 1280 × 685 window on
# a 512 × 512 photo, driven with xdotool as a user drives it:
# - More › Text, Add Text: the new text's prompt "Double click to edit" lies within the photo (it used to
#   run past both of its edges); Escape in the text's box takes the untouched text back, and nothing of
#   it stays drawn on the canvas;
# - Add Text "Hello", OK; Add Text "World", OK, dragged lower; "Hello" double clicked, End, "XYZ", OK:
#   "World" still shows below (it used to vanish under a copy of the edited text), and still after
#   Ctrl+Z; Remove All leaves no text drawn (no ghost of a text);
# - the text's box opens beside or under the text, off the text panel right of the canvas;
# - Add Text "Hi", then Figure, Add Balloon, the heart, OK: the heart lies beneath the text, which reads
#   on it (white letters on the heart's black, where a white heart used to hide them).
# With GLIMMORA_E2E_GRABS set to a folder, the grabs of the steps are kept there as PNGs.
# Usage: text-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/editor-session.sh"
title="${GLIMMORA_E2E_TITLE:-Zelbor Glimmora – small.jpg}"

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  maker="$4"
  fail() {
    echo "$1" >&2
    cat "$work/editor.log" >&2
    exit 1
  }
  check() { python3 "$here/text-grab.py" "$@"; }
  # Grabs the editor's window as $work/<name>.xwd, kept as a PNG when asked to.
  grab() {
    sleep 1
    xwd -silent -id "$window" -out "$work/$1.xwd" 2>/dev/null || fail "Cannot grab the window at step $1"
    if [ -n "${GLIMMORA_E2E_GRABS:-}" ]; then
      mkdir -p "$GLIMMORA_E2E_GRABS"
      check png "$work/$1.xwd" "$GLIMMORA_E2E_GRABS/$1.png"
    fi
  }
  # Clicks at the point of the window (its own coordinates).
  click_in() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click 1; }
  # The text's box once it shows: $box is its window.
  wait_for_box() {
    box=""
    for _ in $(seq 1 100); do
      box="$(xdotool search --onlyvisible --name '^Dialog$' 2>/dev/null | head -n 1 || true)"
      [ -n "$box" ] && break
      sleep 0.2
    done
    [ -n "$box" ] || fail "The text's box did not open ($1)"
    sleep 0.5
  }
  wait_for_box_closed() {
    for _ in $(seq 1 50); do
      xdotool search --onlyvisible --name '^Dialog$' >/dev/null 2>&1 || return 0
      sleep 0.2
    done
    fail "The text's box did not close ($1)"
  }
  # OK at the bottom right of the text's box.
  press_ok() {
    local width height
    read -r width height < <(xwininfo -id "$box" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
    click_in "$box" "$((width - 30))" "$((height - 24))"
    wait_for_box_closed "$1"
  }
  # The panel begins right of the canvas: the box, which covered its captions, stays left of it.
  panel_left=910
  add_text() {
    click_in "$window" 972 131
    wait_for_box "$1"
    local bx bw wx
    bx="$(xwininfo -id "$box" | awk '/Absolute upper-left X:/ {print $4}')"
    bw="$(xwininfo -id "$box" | awk '/Width:/ {print $2}')"
    wx="$(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {print $4}')"
    [ "$((bx - wx + bw))" -le "$panel_left" ] ||
      fail "The text's box covers the text panel ($1: from x $((bx - wx)), $bw wide)"
  }
  # Near-white pixels of the grab in a rectangle.
  white() { check white "$work/$1.xwd" "$2" "$3" "$4" "$5"; }

  "$maker" "$work/small.jpg" 512 512
  e2e_start_window_manager || exit 1
  e2e_start_editor "$glimmora" "$work/small.jpg"
  e2e_editor_window "$title"
  xdotool windowsize "$window" 1280 685 windowmove "$window" 0 0
  sleep 2
  grab opened

  # More › Text.
  shown="$(e2e_top_windows)"
  click_in "$window" 845 49
  menu="$(e2e_wait_for_new_window $shown)"
  [ -n "$menu" ] || fail "The More menu did not open"
  sleep 0.5
  click_in "$menu" 40 41
  sleep 2
  grab tool
  # The photo as the canvas beside the text panel shows it: left of the panel, above the zoom bar.
  read -r px0 py0 px1 py1 < <(check photo "$work/tool.xwd" 0 40 910 560)
  cx=$(((px0 + px1) / 2))
  cy=$(((py0 + py1) / 2))

  # A new text: its prompt within the photo (the box lies to its right).
  add_text "a new text"
  grab prompt
  inside="$(white prompt "$px0" "$py0" "$px1" "$py1")"
  outside="$(white prompt "$((px0 - 150))" "$py0" "$px0" "$py1")"
  [ "$inside" -gt 300 ] || fail "The new text's prompt does not show on the photo ($inside white pixels)"
  [ "$outside" = 0 ] || fail "The new text's prompt runs past the photo's left edge ($outside white pixels)"
  xdotool key Escape
  wait_for_box_closed "Escape"
  grab escaped
  left="$(white escaped "$((px0 - 150))" "$py0" "$((px1 + 150))" "$py1")"
  [ "$left" = 0 ] || fail "The prompt of the text taken back stays drawn ($left white pixels)"

  # "Hello" and "World"; "World" dragged 120 pixels lower.
  add_text "Hello"
  xdotool type --delay 100 Hello
  press_ok "Hello"
  add_text "World"
  xdotool type --delay 100 World
  press_ok "World"
  xdotool mousemove --window "$window" "$cx" "$cy" sleep 0.3 mousedown 1 sleep 0.2 \
    mousemove --window "$window" "$cx" "$((cy + 40))" sleep 0.1 \
    mousemove --window "$window" "$cx" "$((cy + 80))" sleep 0.1 \
    mousemove --window "$window" "$cx" "$((cy + 120))" sleep 0.3 mouseup 1
  grab dragged
  [ "$(white dragged "$px0" "$((cy + 100))" "$px1" "$((cy + 140))")" -gt 100 ] ||
    fail "\"World\" was not dragged lower"

  # "Hello" edited in place.
  xdotool mousemove --window "$window" "$cx" "$cy" sleep 0.3 click --repeat 2 --delay 80 1
  wait_for_box "editing Hello"
  xdotool key End
  xdotool type --delay 100 XYZ
  press_ok "HelloXYZ"
  grab edited
  [ "$(white edited "$px0" "$((cy - 20))" "$px1" "$((cy + 20))")" -gt 100 ] || fail "\"HelloXYZ\" does not show"
  [ "$(white edited "$px0" "$((cy + 100))" "$px1" "$((cy + 140))")" -gt 100 ] ||
    fail "\"World\" vanished when \"Hello\" was edited"
  xdotool key ctrl+z
  grab undone
  [ "$(white undone "$px0" "$((cy + 100))" "$px1" "$((cy + 140))")" -gt 100 ] ||
    fail "\"World\" vanished at Ctrl+Z"

  # Remove All, under the panel.
  click_in "$window" 1092 592
  grab removed
  ghost="$(white removed "$((px0 - 150))" "$py0" "$((px1 + 150))" "$py1")"
  [ "$ghost" = 0 ] || fail "A text stays drawn after Remove All ($ghost white pixels)"

  # A heart around a new text, from the Figure tab's gallery.
  add_text "Hi"
  xdotool type --delay 100 Hi
  press_ok "Hi"
  grab hi
  letters="$(white hi "$px0" "$((cy - 30))" "$px1" "$((cy + 30))")"
  click_in "$window" 1007 93
  sleep 1
  shown="$(e2e_top_windows)"
  click_in "$window" 983 131
  gallery="$(e2e_wait_for_new_window $shown)"
  [ -n "$gallery" ] || fail "The balloon gallery did not open"
  sleep 0.5
  click_in "$gallery" 47 375
  sleep 0.5
  click_in "$gallery" 212 432
  grab balloon
  [ "$(check dark "$work/balloon.xwd" "$px0" "$py0" "$px1" "$py1")" -gt 2000 ] ||
    fail "No heart shows around the text"
  onit="$(white balloon "$px0" "$((cy - 30))" "$px1" "$((cy + 30))")"
  [ "$onit" -gt $((letters * 3 / 4)) ] && [ "$onit" -lt $((letters * 5 / 4 + 50)) ] ||
    fail "The text does not read on its balloon ($onit white pixels, $letters before the balloon)"
  kill -0 "$editor" 2>/dev/null || fail "The editor ended"
  exit 0
fi

e2e_run_on_display "$1" "$2" photo.jpg "$2"
