#!/usr/bin/env bash
# Starts the built editor on a generated photo on a virtual X server, as scripts/run-editor.sh does,
# waits for its window, grabs it with xwd and checks that the photo shows upright in it.
# Usage: real-window.sh <glimmora> <photo maker>
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
title="${GLIMMORA_E2E_TITLE:-Zelbor Glimmora – photo.jpg}"

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  "$glimmora" "$work/photo.jpg" >"$work/editor.log" 2>&1 &
  editor=$!
  trap 'kill "$editor" 2>/dev/null || true; wait "$editor" 2>/dev/null || true' EXIT
  window=""
  for _ in $(seq 1 600); do
    if ! kill -0 "$editor" 2>/dev/null; then
      echo "The editor ended before its window appeared:" >&2
      cat "$work/editor.log" >&2
      exit 1
    fi
    # The title is matched on the window manager's UTF-8 name (xwininfo shows the legacy one).
    for candidate in $(xwininfo -root -tree 2>/dev/null | grep -F "Zelbor Glimmora" | awk '{print $1}'); do
      if [ "$(xprop -id "$candidate" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ]; then
        window="$candidate"
      fi
    done
    [ -n "$window" ] && break
    sleep 0.2
  done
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

glimmora="$1"
maker="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
       XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
"$maker" "$work/photo.jpg"
xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" --on-display "$glimmora" "$work"
