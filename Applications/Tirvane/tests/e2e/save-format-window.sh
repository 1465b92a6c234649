#!/usr/bin/env bash
# File › Save As in the built editor under a window manager (openbox), driven with xdotool as a user drives
# it: the File menu, "Save As…", the save dialog's file-type list opened (at its box) and BMP picked from
# it, Save. The file written is a BMP of the photo, upright, and the editor printed no Qt warning: no X error
# either, as when the modal dialog, closed with the pointer over it, was hidden while the window manager took
# down its frame. With GLIMMORA_E2E_MAXIMISED set, the editor's window is maximised first. With
# GLIMMORA_E2E_GRABS set to a folder, the grabs of the steps are kept there as PNGs.
# Usage: save-format-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/editor-session.sh"
title="${GLIMMORA_E2E_TITLE:-Zelbor Glimmora – photo.jpg}"
dialog_title="Save Rudid"

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  fail() {
    echo "$1" >&2
    xwininfo -root -tree >&2 || true
    cat "$work/editor.log" >&2
    exit 1
  }
  # Grabs the window given (the whole screen without one) as $work/<name>.xwd, and keeps it as a PNG when
  # asked to.
  grab() {
    if [ -n "${2:-}" ]; then
      xwd -silent -id "$2" -out "$work/$1.xwd" 2>/dev/null || fail "Cannot grab the window of step $1"
    else
      e2e_grab_screen "$work/$1.xwd" || fail "Cannot grab the screen"
    fi
    if [ -n "${GLIMMORA_E2E_GRABS:-}" ]; then
      mkdir -p "$GLIMMORA_E2E_GRABS"
      python3 "$here/save-format-grab.py" png "$work/$1.xwd" "$GLIMMORA_E2E_GRABS/$1.png"
    fi
  }
  # Clicks at the point of the window (its own coordinates).
  click_in() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click 1; }

  # GLIMMORA_E2E_WINDOW_MANAGER=0 tries the same without a window manager.
  [ "${GLIMMORA_E2E_WINDOW_MANAGER:-1}" = 0 ] || e2e_start_window_manager || exit 1
  e2e_start_editor "$glimmora" "$work/photo.jpg"
  e2e_editor_window "$title"
  e2e_grab_opened opened
  if [ -n "${GLIMMORA_E2E_MAXIMISED:-}" ]; then
    # Maximised as a user does it: a double click on the window manager's title bar.
    read -r left top < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
    xdotool mousemove "$((left + 200))" "$((top - 8))" sleep 0.2 click --repeat 2 --delay 80 1
    for _ in $(seq 1 50); do
      [ "$(xwininfo -id "$window" | awk '/Width:/ {print $2}')" -ge 1900 ] && break
      sleep 0.2
    done
    [ "$(xwininfo -id "$window" | awk '/Width:/ {print $2}')" -ge 1900 ] || fail "The window was not maximised"
    sleep 1
    grab maximised
  fi

  # The File menu, at the left end of the menu bar, then its third entry, "Save As…".
  shown="$(e2e_top_windows)"
  click_in "$window" 18 10
  menu="$(e2e_wait_for_new_window $shown)"
  [ -n "$menu" ] || fail "The File menu did not open"
  sleep 0.5
  grab menu "$menu"
  click_in "$menu" 40 62

  dialog=""
  for _ in $(seq 1 100); do
    dialog="$(xdotool search --onlyvisible --name "^$dialog_title\$" 2>/dev/null | head -n 1 || true)"
    [ -n "$dialog" ] && break
    sleep 0.2
  done
  [ -n "$dialog" ] || fail "The save dialog did not open"
  sleep 1
  grab dialog "$dialog"
  # "Open in folder" off: nothing else is started.
  click_in "$dialog" 229 181

  # The file-type list: opened from its box, BMP (the third type) picked from it.
  shown="$(e2e_top_windows)"
  click_in "$dialog" 60 131
  list="$(e2e_wait_for_new_window $shown)"
  [ -n "$list" ] || fail "The file-type list did not open"
  sleep 0.5
  grab list "$list"
  grab list-screen
  # The list opens at its box (over it or just below it, in the dialog's width), wherever the window is.
  position() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'; }
  read -r dialog_left dialog_top < <(position "$dialog")
  read -r list_left list_top < <(position "$list")
  echo "dialog at $dialog_left,$dialog_top; file-type list at $list_left,$list_top" >&2
  [ "$list_left" -ge "$((dialog_left - 10))" ] && [ "$list_left" -le "$((dialog_left + 150))" ] &&
    [ "$list_top" -ge "$((dialog_top + 131 - 200))" ] && [ "$list_top" -le "$((dialog_top + 131 + 30))" ] ||
    fail "The file-type list opened at $list_left,$list_top, away from its box in the dialog at $dialog_left,$dialog_top"
  click_in "$list" 40 42
  for _ in $(seq 1 50); do
    xwininfo -id "$list" 2>/dev/null | grep -q 'Map State: IsViewable' || break
    sleep 0.2
  done
  ! xwininfo -id "$list" 2>/dev/null | grep -q 'Map State: IsViewable' || fail "The file-type list did not close"
  sleep 1
  grab picked "$dialog"

  # Save (at the bottom right), with the pointer over the dialog as it closes.
  read -r width height < <(xwininfo -id "$dialog" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  click_in "$dialog" "$((width - 37))" "$((height - 24))"
  saved=""
  for _ in $(seq 1 150); do
    saved="$(find "$work" -maxdepth 1 -name '*.bmp' | head -n 1)"
    [ -n "$saved" ] && ! xdotool search --onlyvisible --name "^$dialog_title\$" >/dev/null 2>&1 && break
    saved=""
    sleep 0.2
  done
  [ -n "$saved" ] || fail "No BMP was saved, or the save dialog stayed open"
  grab saved
  # The file is written before the editor says it is done: its size settles.
  for _ in $(seq 1 50); do
    python3 "$here/save-format-grab.py" bmp "$saved" 3000 2000 2>/dev/null && break
    sleep 0.2
  done
  python3 "$here/save-format-grab.py" bmp "$saved" 3000 2000 || fail "The saved file is not the photo as a BMP"
  kill -0 "$editor" 2>/dev/null || fail "The editor ended"
  exit 0
fi

e2e_run_on_display "$1" "$2" photo.jpg
