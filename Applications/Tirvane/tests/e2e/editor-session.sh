# Sourced by the real-window scripts: the editor on a virtual X server, in a fresh temporary home.

# Makes a fresh home with a generated photo of the given name in it and runs the calling script again on a
# virtual X server of its own as: <script> --on-display <editor> <folder of the session> [arguments...]. The folder
# goes when the script ends. <editor> runs the given glimmora (same process, same arguments after) with a
# testing customization whose media address is a closed port on 127.0.0.1: what the editor would fetch
# fails at once and nothing leaves the machine.
e2e_run_on_display() {
  local glimmora="$1" maker="$2" photo="$3"
  shift 3
  work="$(mktemp -d)"
  trap 'kill "${xserver:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
  e2e_offline_editor "$glimmora" "$work"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
         XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM
  "$maker" "$work/$photo"
  e2e_start_display "$work"
  # The script run on the display may end the server itself (to start on another screen).
  export E2E_XSERVER="$xserver"
  local status=0
  bash "$0" --on-display "$work/glimmora" "$work" "$@" || status=$?
  kill "$xserver" 2>/dev/null || true
  wait "$xserver" 2>/dev/null || true
  return "$status"
}

# Starts a virtual X server on a display number the server picks itself (so that sessions started at the
# same moment never share one), exports DISPLAY and sets $xserver to its process. Its screen is
# $E2E_SCREEN pixels (width x height) when set, else 1920x1080.
e2e_start_display() {
  local folder="$1"
  : >"$folder/display"
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1920x1080}x24" -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
  xserver=$!
  # The server writes its display number once it accepts connections.
  for _ in $(seq 1 300); do
    if [ -s "$folder/display" ] && grep -q '^[0-9][0-9]*$' "$folder/display"; then
      export DISPLAY=":$(cat "$folder/display")"
      return 0
    fi
    kill -0 "$xserver" 2>/dev/null || break
    sleep 0.1
  done
  echo "The virtual X server did not start:" >&2
  cat "$folder/xvfb.log" >&2
  return 1
}

# Starts openbox on the virtual X server, so that the editor's windows get frames, stacking and focus from a
# window manager as on a desktop, and waits until it manages the screen; its log goes to $work/openbox.log.
# It ends with the server.
e2e_start_window_manager() {
  command -v openbox >/dev/null || { echo "openbox is missing (scripts/install-deps.sh installs it)" >&2; return 1; }
  local attempt manager
  for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    manager=$!
    for _ in $(seq 1 300); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$manager" 2>/dev/null || break
      sleep 0.1
    done
    # Still running without managing the screen: no second one beside it.
    kill -0 "$manager" 2>/dev/null && break
    # On a loaded machine openbox now and then fails to open a display that answers right after: once
    # more while the server answers.
    xprop -root >/dev/null 2>&1 || break
    echo "openbox ended at once (attempt $attempt), starting it again" >&2
  done
  echo "openbox did not start:" >&2
  cat "$work/openbox.log" >&2
  echo "The virtual X server's log:" >&2
  cat "$work/xvfb.log" >&2 2>/dev/null || true
  return 1
}

# The mapped windows straight under the root, one id a line: the window manager's frames and the pop-ups
# (menus, lists), which stand outside the window manager.
e2e_top_windows() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
  done
  # Whatever the last window was (the callers run under set -e).
  return 0
}

# Waits (ten seconds at most) for a mapped window under the root that is not among the given ids and
# prints the first one; prints nothing when none comes.
e2e_wait_for_new_window() {
  local id
  for _ in $(seq 1 50); do
    for id in $(e2e_top_windows); do
      case " $* " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
    done
    sleep 0.2
  done
}

# A port on 127.0.0.1 that nobody listens on (taken from the system, then let go).
e2e_closed_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Writes <folder>/testing.ini (a media address on a closed port of 127.0.0.1) and <folder>/glimmora, which
# starts the given glimmora with it through the test option "test-customization-config".
e2e_offline_editor() {
  local glimmora="$1" folder="$2"
  printf '[Links]\nDOWNLOAD_MEDIA_CONTENT_URL=http://127.0.0.1:%s/%%1/%%2.%%3\n' "$(e2e_closed_port)" \
    >"$folder/testing.ini"
  printf '#!/usr/bin/env bash\nexec %q --test-customization-config=%q "$@"\n' "$glimmora" "$folder/testing.ini" \
    >"$folder/glimmora"
  chmod +x "$folder/glimmora"
}

# Waits (two minutes at most) for the window of the editor process with the given title and prints its id;
# prints nothing when none appears, and fails when the editor ends first.
e2e_wait_for_window() {
  local editor="$1" title="$2" candidate
  for _ in $(seq 1 600); do
    kill -0 "$editor" 2>/dev/null || return 1
    # The title is matched on the window manager's UTF-8 name (xwininfo shows the legacy one).
    for candidate in $(xwininfo -root -tree 2>/dev/null | grep -F "Zelbor Glimmora" | awk '{print $1}'); do
      if [ "$(xprop -id "$candidate" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$title\"" ]; then
        echo "$candidate"
        return 0
      fi
    done
    sleep 0.2
  done
}

# Grabs the whole screen into the given XWD file. A grab while a window changes its size fails: it tries
# again a few times, and is false when none succeeds.
e2e_grab_screen() {
  for _ in 1 2 3 4 5; do
    xwd -root -silent -out "$1" 2>/dev/null && return 0
    sleep 0.5
  done
  return 1
}

# Starts the editor (the command and its arguments) with its output in $work/editor.log; $editor is its
# process, stopped when the script ends. Qt's own messages are marked "Qt <type>: " at the start of
# their line, so that the check at the end finds them.
e2e_start_editor() {
  env QT_MESSAGE_PATTERN='Qt %{type}: %{if-category}%{category}: %{endif}%{message}' \
    "$@" >"$work/editor.log" 2>&1 &
  editor=$!
  trap e2e_stop_editor EXIT
}

# Qt warnings that do not come from the editor's code and that it cannot avoid, one extended regular
# expression a line. Every other Qt warning fails the script.
# - Qt's desktop services print these when the system has no program to open a folder or a web page
#   with (no xdg-open on the virtual X server); the editor then tells the user in its own box.
e2e_allowed_qt_warnings='Unable to detect a (launcher|web browser) for
Unable to detect a web browser to launch'


# The Qt warnings, critical messages and fatal errors of the editor's logs (every editor*.log of the
# session, also those of earlier runs that a script kept), less the allowed ones.
e2e_qt_warnings() {
  local logs=("$work"/editor*.log)
  [ -e "${logs[0]}" ] || return 0
  local found
  found="$(grep -hE '^Qt (warning|critical|fatal): ' "${logs[@]}" 2>/dev/null || true)"
  if [ -n "$e2e_allowed_qt_warnings" ] && [ -n "$found" ]; then
    found="$(printf '%s\n' "$found" | grep -vE -f <(printf '%s\n' "$e2e_allowed_qt_warnings") || true)"
  fi
  printf '%s' "$found"
}

e2e_stop_editor() {
  kill "$editor" 2>/dev/null || true
  wait "$editor" 2>/dev/null || true
  # A sanitized editor's report fails the script and stands in its output with what led to it.
  if grep -qE 'ERROR: (Address|Thread|Leak)Sanitizer|WARNING: ThreadSanitizer|runtime error: ' \
       "$work/editor.log" 2>/dev/null; then
    echo "The editor reported a fault:" >&2
    cat "$work/editor.log" >&2
    exit 1
  fi
  # So does any Qt warning: each one is a fault of the editor until traced.
  local warnings
  warnings="$(e2e_qt_warnings)"
  if [ -n "$warnings" ]; then
    echo "The editor's output has Qt warnings:" >&2
    printf '%s\n' "$warnings" >&2
    exit 1
  fi
}

# Sets $window to the editor's window with the given title once it appears; the calling script's fail
# says why when none does.
e2e_editor_window() {
  window="$(e2e_wait_for_window "$editor" "$1")" || fail "The editor ended before its window appeared"
  [ -n "$window" ] || fail "No window \"$1\" appeared"
}

# Grab helpers for scripts whose grab reader is called as `check <how> <grab> <grab>` (how: same,
# differ), with `fail` saying why the script stops; grabs go to $work/<name>.xwd.
e2e_grab() { e2e_grab_screen "$work/$1.xwd" || fail "Cannot grab the screen"; }

# The editor redraws in its own time, later on a loaded machine. Grabs the screen as $1 until the canvas
# stops changing (bounded): the grab a later step is compared with.
e2e_grab_settled() {
  sleep 1
  e2e_grab "$1"
  for _ in $(seq 1 20); do
    sleep 0.5
    e2e_grab "$1.next"
    check same "$work/$1.xwd" "$work/$1.next.xwd" 2>/dev/null && break
    mv "$work/$1.next.xwd" "$work/$1.xwd"
  done
  rm -f "$work/$1.next.xwd"
}

# Grabs the screen as $1 until `check $2 <grab $3> <that grab>` holds, for up to $4 seconds (15 unless
# given); false, with the check's own words, when it never does.
e2e_grab_until() {
  local name="$1" how="$2" first="$3" seconds="${4:-15}"
  for _ in $(seq 1 $((seconds * 2))); do
    e2e_grab "$name"
    check "$how" "$work/$first.xwd" "$work/$name.xwd" 2>/dev/null && return 0
    sleep 0.5
  done
  check "$how" "$work/$first.xwd" "$work/$name.xwd"
}

# The photo is painted after the window maps, and laid out anew after a resize: grabs the screen as $1
# until the generated photo shows upright in it (30 s at most), then until it stops changing.
e2e_grab_opened() {
  for _ in $(seq 1 30); do
    sleep 1
    e2e_grab "$1"
    python3 "$here/check-upright.py" "$work/$1.xwd" --quiet && break
  done
  e2e_grab_settled "$1"
}
