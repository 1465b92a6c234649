#!/usr/bin/env bash
# The background-removal tool in the built editor on a virtual X server, driven as a user drives it with
# xdotool on a generated red disc over grey, each step grabbed and checked: a Brush (+) stroke shows at
# once, before any background mark; a Brush (-) stroke shows; step 2 shows the mask, which a Mask (-) stroke
# covers and a Mask (+) stroke clears where they go; step 3 shows the disc on transparency; after Apply the
# result shows clean with the object brush chosen; one Ctrl+Z shows the photo as it was before the removal
# (no marks, as at step 1), one Ctrl+Shift+Z the result again. Buttons are found by name in the editor's widget map (test-widget-map).
# GLIMMORA_E2E_GRABS=<folder> keeps the grabs there.
# Usage: background-removal-window.sh <glimmora>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/editor-session.sh"
title="${GLIMMORA_E2E_TITLE:-Zelbor Glimmora – disc.png}"

make_disc_photo() { python3 "$here/background-removal-grab.py" photo "$1"; }

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  check() { python3 "$here/background-removal-grab.py" "$@"; }
  fail() { echo "$1" >&2; cat "$work/editor.log" >&2; exit 1; }
  grab() { e2e_grab_screen "$work/$1.xwd" || fail "Cannot grab the screen"; }
  # Grabs the screen as $1 until `check $2 map $1 [$3]` holds, for up to 30 s; false, with the check's
  # own words, when it never does.
  grab_until() {
    local name="$1" how="$2" ref="${3:+$work/$3.xwd}"
    for _ in $(seq 1 60); do
      grab "$name"
      check "$how" "$work/map" "$work/$name.xwd" $ref 2>/dev/null && return 0
      sleep 0.5
    done
    check "$how" "$work/map" "$work/$name.xwd" $ref
  }
  # Grabs the screen as $1 once it stops changing (bounded).
  grab_settled() {
    sleep 0.5
    grab "$1"
    for _ in $(seq 1 20); do
      sleep 0.5
      grab "$1.next"
      check same "$work/map" "$work/$1.xwd" "$work/$1.next.xwd" 2>/dev/null && break
      mv "$work/$1.next.xwd" "$work/$1.xwd"
    done
    rm -f "$work/$1.next.xwd"
  }
  # The named button's line of the widget map once it is shown and enabled (and, with a third argument
  # 1, checked), waiting up to 20 s.
  find_button() {
    local line
    for _ in $(seq 1 80); do
      line="$(grep "^$1 " "$work/widgets.txt" 2>/dev/null | head -1 || true)"
      if [ -n "$line" ]; then
        read -r _ x y w h checked enabled <<<"$line"
        if [ "$enabled" = 1 ] && { [ -z "${2:-}" ] || [ "$checked" = "$2" ]; }; then
          echo "$((x + w / 2)) $((y + h / 2))"
          return 0
        fi
      fi
      sleep 0.25
    done
    return 1
  }
  # Clicks the named button once the window has laid it out: where the map puts it holds for half a second.
  click() {
    local at previous=""
    for _ in $(seq 1 40); do
      at="$(find_button "$1")" || fail "No button $1 to click"
      [ "$at" = "$previous" ] && break
      previous="$at"
      sleep 0.5
    done
    # shellcheck disable=SC2086
    xdotool mousemove $at click 1
    sleep 0.5
  }
  # A left-button drag between two photo points, as the mouse makes it.
  stroke() {
    local from to
    from="$(check point "$work/map" "$1" "$2")"
    to="$(check point "$work/map" "$3" "$4")"
    read -r x1 y1 <<<"$from"
    read -r x2 y2 <<<"$to"
    xdotool mousemove "$x1" "$y1" mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
      xdotool mousemove "$((x1 + (x2 - x1) * step / 8))" "$((y1 + (y2 - y1) * step / 8))"
      sleep 0.05
    done
    xdotool mouseup 1
    sleep 0.5
  }

  e2e_start_editor "$glimmora" --test-widget-map="$work/widgets.txt" "$work/disc.png"
  keep() { [ -z "${GLIMMORA_E2E_GRABS:-}" ] || cp "$work"/*.xwd "$GLIMMORA_E2E_GRABS"/ 2>/dev/null || true; }
  trap 'keep; e2e_stop_editor' EXIT
  e2e_editor_window "$title"
  xdotool windowsize "$window" 1600 1000 windowmove "$window" 0 0
  sleep 1

  click backgroundEraseTabButton
  click understandButton
  find_button brushForegroundButton 1 >/dev/null || fail "The object brush is not chosen at step 1"
  # Where the view shows the photo, once the panel is laid out.
  for _ in $(seq 1 30); do
    grab step1
    check locate "$work/step1.xwd" >"$work/map" 2>/dev/null && break
    sleep 0.5
  done
  grab_settled step1
  check locate "$work/step1.xwd" >"$work/map" || fail "The photo is not shown at step 1"

  stroke 360 300 440 300
  grab_until object object-mark || fail "The Brush (+) stroke does not show"
  click brushBackgroundButton
  stroke 40 60 40 540
  grab_until background background-mark || fail "The Brush (-) stroke does not show"
  check object-mark "$work/map" "$work/background.xwd" || fail "The object's marks went with the background stroke"

  click adjustEdgesBtn
  grab_until edges edge-mask || fail "Step 2 does not show the mask"
  click maskBackgroundButton
  stroke 360 300 440 300
  grab_until mask-minus covered || fail "The Mask (-) stroke does not show"
  click maskForegroundButton
  stroke 360 300 440 300
  grab_until mask-plus clear || fail "The Mask (+) stroke does not show"
  grab_settled masked

  click removeBackgroundBtn
  grab_until removed removed || fail "Step 3 does not show the disc on transparency"
  grab_settled removed
  click applyToolButton
  grab_until applied clean removed || fail "The applied result does not show clean"
  find_button brushForegroundButton 1 >/dev/null || fail "The object brush is not ready after Apply"
  grab_settled applied

  xdotool key ctrl+z
  grab_until undone same step1 || fail "One Ctrl+Z after Apply did not show the photo as it was"
  xdotool key ctrl+shift+z
  grab_until redone same applied || fail "One Ctrl+Shift+Z did not bring the result back"
  exit 0
fi

e2e_run_on_display "$1" make_disc_photo disc.png
