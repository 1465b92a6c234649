#!/usr/bin/env bash
# Starts the built editor on a generated photo on a virtual X server, as scripts/run-editor.sh does,
# waits for its window, grabs it with xwd and checks that the photo shows upright in it.
# Usage: real-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/editor-session.sh"
title="${GLIMMORA_E2E_TITLE:-Zelbor Glimmora – photo.jpg}"

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  e2e_start_editor "$glimmora" "$work/photo.jpg"
  if ! window="$(e2e_wait_for_window "$editor" "$title")"; then
    echo "The editor ended before its window appeared:" >&2
    cat "$work/editor.log" >&2
    exit 1
  fi
  if [ -z "$window" ]; then
    echo "No window \"$title\" appeared. Windows:" >&2
    xwininfo -root -tree >&2 || true
    cat "$work/editor.log" >&2
    exit 1
  fi
  # The window is mapped before the photo is painted: grab until the picture is there (bounded).
  for _ in $(seq 1 30); do
    xwd -silent -id "$window" -out "$work/window.xwd"
    if python3 "$here/check-upright.py" "$work/window.xwd" --quiet; then
      exit 0
    fi
    sleep 1
  done
  python3 "$here/check-upright.py" "$work/window.xwd"
  exit 1
fi

e2e_run_on_display "$1" "$2" photo.jpg
