#!/usr/bin/env bash
# Work survives a crash, in the built editor on a virtual X server driven with xdotool: an earlier run on
# another photo ends with Ctrl+Q and leaves its session; then the editor opens a generated photo, Brightness
# -70 in the adjust panel darkens it, the editor saves its session by itself (the script waits for the
# session files), and it is killed with SIGKILL. Started again without a file, it offers the killed run's
# session on its start page (the thumbnail of the edited photo, found in a grab); a click on it brings
# back the edited photo, whose File Information names it, and Ctrl+Z the photo as opened. The photo's file
# is never written.
# Usage: killed-session-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/editor-session.sh"
title="${GLIMMORA_E2E_TITLE:-Zelbor Glimmora – photo.jpg}"

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  check() { python3 "$here/session-grab.py" "$@"; }
  fail() {
    echo "$1" >&2
    cat "$work/editor.log" >&2
    # The grabs and logs, kept where asked (GLIMMORA_E2E_KEEP names a folder to copy them to).
    [ -z "${GLIMMORA_E2E_KEEP:-}" ] || cp -r "$work" "$GLIMMORA_E2E_KEEP"
    exit 1
  }
  # The newest file of the name under the session's folders (none: empty).
  newest() {
    find "$work" -name "$1" -newer "$2" -printf '%T@ %p\n' 2>/dev/null | sort -n | tail -1 | cut -d' ' -f2-
  }
  photo_sum="$(md5sum <"$work/photo.jpg")"

  # An earlier run on another photo ends as a user ends it (Ctrl+Q): its session is the last one until
  # the next run edits.
  cp "$work/photo.jpg" "$work/older.jpg"
  e2e_start_editor "$glimmora" "$work/older.jpg"
  e2e_editor_window "Zelbor Glimmora – older.jpg"
  e2e_grab_opened older
  xdotool key ctrl+q
  for _ in $(seq 1 120); do
    kill -0 "$editor" 2>/dev/null || break
    sleep 0.5
  done
  kill -0 "$editor" 2>/dev/null && fail "The earlier run did not end on Ctrl+Q"
  wait "$editor" 2>/dev/null || true
  mv "$work/editor.log" "$work/editor-older.log"

  # The run that crashes: open, edit, wait for the session save, kill.
  e2e_start_editor "$glimmora" "$work/photo.jpg"
  e2e_editor_window "$title"
  xdotool windowsize "$window" 1600 1000 windowmove "$window" 0 0
  e2e_grab_opened opened
  mapfile -t filled < <(python3 "$here/adjust-grab.py" sliders "$work/opened.xwd")
  [ "${#filled[@]}" -gt 0 ] || fail "No slider of the adjust panel found"
  read -r x y <<<"${filled[0]}"
  # Brightness, the first of them, set to -70 in its value box right of the groove.
  xdotool mousemove "$((x + 24))" "$y" click 1
  sleep 0.3
  xdotool key ctrl+a
  xdotool type -- "-70"
  xdotool key Return
  e2e_grab_until edited differ opened 30 || fail "The drag did not change the photo"
  e2e_grab_settled edited
  touch "$work/edited.stamp"
  # The editor saves the session of the open photo by itself once a minute: wait for the thumbnail and
  # the session's settings written after the edit (three minutes at most).
  preview=""
  for _ in $(seq 1 360); do
    preview="$(newest preview.png "$work/edited.stamp")"
    if [ -n "$preview" ] && [ -n "$(find "$(dirname "$preview")" -maxdepth 1 -newer "$work/edited.stamp" \
        -name '*.*' ! -name preview.png ! -name lock -print -quit)" ]; then
      break
    fi
    preview=""
    sleep 0.5
  done
  [ -n "$preview" ] || fail "The editor saved no session after the edit"
  session="$(basename "$(dirname "$preview")")"
  # Whatever was being written with the thumbnail is given a moment to reach the disk, then the editor
  # goes as in a crash.
  sleep 2
  kill -9 "$editor"
  wait "$editor" 2>/dev/null || true
  cp "$preview" "$work/thumbnail.png"
  [ "$(md5sum <"$work/photo.jpg")" = "$photo_sum" ] || fail "The photo's file was written"

  # Second run, without a file: the start page offers the killed session.
  mv "$work/editor.log" "$work/editor-first.log"
  e2e_start_editor "$glimmora"
  e2e_editor_window "Zelbor Glimmora"
  xdotool windowsize "$window" 1600 1000 windowmove "$window" 0 0
  offer=""
  for _ in $(seq 1 60); do
    sleep 1
    e2e_grab start
    offer="$(check find "$work/start.xwd" "$work/thumbnail.png" 2>/dev/null)" && break
    offer=""
  done
  [ -n "$offer" ] || fail "The start page does not offer the last session (no thumbnail of it)"
  read -r ox oy <<<"$offer"
  xdotool mousemove "$ox" "$oy" click 1
  # The session's photo comes back edited, under the photo's name.
  e2e_editor_window "$title"
  e2e_grab_until restored same edited 30 || fail "The restored photo is not the edited one"
  # File › File Information (the File menu's last entry but one) names the restored photo in its title.
  shown="$(e2e_top_windows)"
  xdotool mousemove --window "$window" 18 10 sleep 0.2 click 1
  menu="$(e2e_wait_for_new_window $shown)"
  [ -n "$menu" ] || fail "The File menu did not open"
  sleep 0.5
  xdotool key Up Up Return
  info=""
  for _ in $(seq 1 50); do
    info="$(xdotool search --onlyvisible --name '^photo\.jpg File Info$' 2>/dev/null | head -n 1 || true)"
    [ -n "$info" ] && break
    sleep 0.2
  done
  [ -n "$info" ] || fail "File Information does not name the restored photo"
  sleep 1
  xwd -silent -id "$info" -out "$work/file-info.xwd" || fail "Cannot grab File Information"
  xdotool key Escape
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^photo\.jpg File Info$' >/dev/null 2>&1 || break
    sleep 0.2
  done
  # Without a window manager nothing hands the keyboard back to the editor's window when the dialog goes.
  xdotool windowfocus --sync "$window"
  xdotool key ctrl+z
  e2e_grab_until undone same opened 30 || fail "Ctrl+Z after the restore did not bring back the photo as opened"
  [ "$(md5sum <"$work/photo.jpg")" = "$photo_sum" ] || fail "The photo's file was written"
  [ -z "${GLIMMORA_E2E_KEEP:-}" ] || cp -r "$work" "$GLIMMORA_E2E_KEEP"
  exit 0
fi

e2e_run_on_display "$1" "$2" photo.jpg
