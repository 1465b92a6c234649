#!/usr/bin/env bash
# The editor's dialogs opened and closed under a window manager (openbox), driven with xdotool as a user
# drives them, each closed with the pointer over it: File › Open… (Escape), File › Save As… (Escape), and
# the tour from Help › Tutorial through its steps ("Next" until "Got it!") to the congratulations, closed
# with "Start". Each round is made $GLIMMORA_E2E_ROUNDS times (3 unless set). The editor's log must hold no
# X error (BadWindow) after any of them, nor any other Qt warning at the end; every dialog must open where
# the program has it (a button of the congratulations is clicked where the program says it is).
# With GLIMMORA_E2E_GRABS set to a folder, the grabs of the dialogs are kept there as PNGs.
# Usage: dialogs-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/editor-session.sh"
title="${GLIMMORA_E2E_TITLE:-Zelbor Glimmora – photo.jpg}"

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  fail() {
    echo "$1" >&2
    keep failure root
    xwininfo -root -tree >&2 || true
    cat "$work/editor.log" >&2
    exit 1
  }
  # Keeps the grab of the window given as $GLIMMORA_E2E_GRABS/<name>.png when asked to.
  keep() {
    [ -n "${GLIMMORA_E2E_GRABS:-}" ] || return 0
    mkdir -p "$GLIMMORA_E2E_GRABS"
    local which=(-id "$2")
    [ "$2" = root ] && which=(-root)
    xwd -silent "${which[@]}" -out "$work/$1.xwd" 2>/dev/null &&
      python3 "$here/save-format-grab.py" png "$work/$1.xwd" "$GLIMMORA_E2E_GRABS/$1.png" || true
  }
  click_in() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click 1; }
  # The X errors the editor printed so far.
  x_errors() { grep -c 'BadWindow' "$work/editor.log" || true; }
  position() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'; }
  # Opens the entry at the given height of the menu at the given place of the menu bar. The menu is the
  # new window that opens under the menu bar (a tip may open meanwhile elsewhere).
  menu_entry() {
    local shown id menu="" top
    read -r _ top < <(position "$window")
    shown="$(e2e_top_windows)"
    click_in "$window" "$1" 10
    for _ in $(seq 1 50); do
      for id in $(e2e_top_windows); do
        case " $shown " in *" $id "*) continue ;; esac
        read -r _ y < <(position "$id")
        [ "$y" -gt "$top" ] && [ "$y" -lt "$((top + 40))" ] && menu="$id"
      done
      [ -n "$menu" ] && break
      sleep 0.2
    done
    [ -n "$menu" ] || fail "The menu at $1 did not open"
    sleep 0.5
    click_in "$menu" 40 "$2"
  }
  # Waits for the visible window of the given title and prints its id.
  wait_for_dialog() {
    local dialog=""
    for _ in $(seq 1 100); do
      dialog="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)"
      [ -n "$dialog" ] && break
      sleep 0.2
    done
    [ -n "$dialog" ] || fail "The dialog \"$1\" did not open"
    echo "$dialog"
  }
  # Waits until the given window is no longer shown, then for the editor's messages of its closing.
  wait_closed() {
    for _ in $(seq 1 50); do
      xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || break
      sleep 0.2
    done
    ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || fail "$2 did not close"
    sleep 1
  }
  # The named button's centre on the screen from the widget map, once it is shown and enabled and has
  # stood still for half a second (20 s at most). Of buttons of the same name, the one nearest to the
  # button named second (the film strip has a "nextButton" too).
  button_at() {
    local at previous=""
    for _ in $(seq 1 40); do
      at="$(awk -v name="$1" -v near="${2:-}" '
        $1 == near { ny = $3 }
        $1 == name && $7 == 1 { n++; x[n] = $2 + int($4 / 2); y[n] = $3 + int($5 / 2) }
        END {
          best = 0
          for (i = 1; i <= n; i++) {
            d = y[i] - ny; if (d < 0) d = -d
            if (!best || d < bestd) { best = i; bestd = d }
          }
          if (best) print x[best], y[best]
        }' "$work/widgets.txt" 2>/dev/null || true)"
      [ -n "$at" ] && [ "$at" = "$previous" ] && { echo "$at"; return 0; }
      previous="$at"
      sleep 0.5
    done
    return 1
  }
  # Closes the dialog of the given name with Escape, the pointer over its middle.
  escape_over() {
    read -r width height < <(xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
    xdotool mousemove --window "$1" "$((width / 2))" "$((height / 2))" sleep 0.3 key Escape
    wait_closed "$1" "$2"
  }
  # Fails when the editor printed an X error since the count given.
  no_new_x_errors() {
    [ "$(x_errors)" -eq "$1" ] || fail "The editor printed an X error (BadWindow) after $2 closed"
  }

  e2e_start_window_manager || exit 1
  e2e_start_editor "$glimmora" --test-widget-map="$work/widgets.txt" "$work/photo.jpg"
  e2e_editor_window "$title"
  e2e_grab_opened opened

  for round in $(seq 1 "${GLIMMORA_E2E_ROUNDS:-3}"); do
    before="$(x_errors)"
    # File › Open… (the first entry).
    menu_entry 18 18
    dialog="$(wait_for_dialog "Open File")"
    sleep 1
    keep "open-$round" "$dialog"
    escape_over "$dialog" "The Open dialog"
    no_new_x_errors "$before" "the Open dialog"

    # File › Save As… (the third entry).
    menu_entry 18 62
    dialog="$(wait_for_dialog "Save Rudid")"
    sleep 1
    keep "save-$round" "$dialog"
    escape_over "$dialog" "The save dialog"
    no_new_x_errors "$before" "the save dialog"

    # Help › Tutorial (the second entry), "Next" until its last step shows "Got it!", then "Start" in the
    # congratulations.
    menu_entry 218 38
    button_at skipButton >/dev/null || fail "The tour did not start"
    for _ in $(seq 1 20); do
      grep -q '^finishButton ' "$work/widgets.txt" && break
      at="$(button_at nextButton skipButton)" || break
      # shellcheck disable=SC2086
      xdotool mousemove $at sleep 0.2 click 1
      sleep 1
    done
    at="$(button_at finishButton)" || fail "The tour's last step did not show \"Got it!\""
    # shellcheck disable=SC2086
    xdotool mousemove $at sleep 0.2 click 1
    at="$(button_at startButton)" || fail "The congratulations did not open"
    sleep 1
    # shellcheck disable=SC2086
    xdotool mousemove $at sleep 0.5
    dialog="$(xdotool getmouselocation --shell | awk -F= '/WINDOW/ {print $2}')"
    keep "congratulations-$round" "$dialog"
    xdotool click 1
    for _ in $(seq 1 50); do
      grep -q '^startButton ' "$work/widgets.txt" || break
      sleep 0.2
    done
    ! grep -q '^startButton ' "$work/widgets.txt" || fail "The congratulations did not close with \"Start\""
    sleep 1
    no_new_x_errors "$before" "the tour's congratulations"
    kill -0 "$editor" 2>/dev/null || fail "The editor ended"
  done
  exit 0
fi

e2e_run_on_display "$1" "$2" photo.jpg
