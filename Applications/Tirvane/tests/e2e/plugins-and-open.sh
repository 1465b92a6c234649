#!/usr/bin/env bash
# Starts the built editor on a virtual X server with an argument it cannot open ("-dash.jpg", a photo
# whose name reads as an option) and checks, from its log, that every plug-in the build made was loaded
# (effect plug-ins) or registered (tool plug-ins, named Tirvane...), and that the argument was reported
# with the hint to put "--" before it.
# Usage: plugins-and-open.sh <glimmora> <photo maker> <file listing the plug-ins, one a line>
set -euo pipefail
. "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/editor-session.sh"

if [ "${1:-}" = "--on-display" ]; then
  glimmora="$2"
  work="$3"
  plugins="$4"
  cd "$work"
  e2e_start_editor env GLOG_logtostderr=1 GLOG_minloglevel=0 GLOG_v=1 "$glimmora" -dash.jpg
  expected=()
  while IFS= read -r name; do
    [ -z "$name" ] && continue
    case "$name" in
      Tirvane*) expected+=("Registered tool plug-in $name") ;;
      *) expected+=("Loaded effect plug-in $name") ;;
    esac
  done <"$plugins"
  expected+=("glimmora -- -dash.jpg")
  # Some plug-ins may load only after the window has shown: the log is read until all lines are there
  # (bounded).
  missing=()
  for _ in $(seq 1 300); do
    if ! kill -0 "$editor" 2>/dev/null; then
      echo "The editor ended early:" >&2
      cat "$work/editor.log" >&2
      exit 1
    fi
    missing=()
    for line in "${expected[@]}"; do
      grep -qF -- "$line" "$work/editor.log" || missing+=("$line")
    done
    [ "${#missing[@]}" -eq 0 ] && break
    sleep 0.2
  done
  if [ "${#missing[@]}" -ne 0 ]; then
    echo "Not in the editor's log:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    cat "$work/editor.log" >&2
    exit 1
  fi
  exit 0
fi

e2e_run_on_display "$1" "$2" -dash.jpg "$3"
