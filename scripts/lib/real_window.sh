# The real game in a private virtual X display, for the end-to-end tests (tests/e2e/lib.sh and
# xlib.sh source this) and the measuring scripts (sourced, not run; scripts/lib/x-server keeps one
# for a program in another language): a scratch folder removed at exit, a private X server on a
# display number it picks itself (with a window manager where asked), the game started in the
# background, its window found, and waits with time limits. Before sourcing, a script sets
# case_name (for messages), or calls game_args after.

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
spawned_pids=()  # more processes started by spawn, ended at exit before the X server
exit_code=""
cleanup() {
  local i pid
  for pid in "$game_pid" $(for ((i = ${#spawned_pids[@]} - 1; i >= 0; i--)); do echo "${spawned_pids[$i]}"; done); do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  done
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 2' INT TERM

# Fails the case, showing the end of what the game (and anything else started) printed.
fail() {
  echo "FAIL (${case_name:-e2e}): $*"
  local f
  for f in "$work"/*.out "$work"/*.err; do
    if [ -s "$f" ]; then
      echo "--- $(basename "$f")"
      tail -n 20 "$f"
    fi
  done
  exit 1
}

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/setup installs it)"
  done
}

# A test's arguments EXECUTABLE BUILD_DIR CASE: sets exe and build (absolute paths) and case_name.
game_args() {
  if [ $# -ne 3 ]; then
    echo "usage: $0 EXECUTABLE BUILD_DIR CASE" >&2
    exit 2
  fi
  exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  build="$(cd "$2" && pwd)"
  case_name="$3"
}

# Starts the command in the remaining arguments in the background, ended at exit; its pid in spawned.
spawned=""
spawn() {
  "$@" &
  spawned=$!
  spawned_pids+=("$spawned")
}

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
wait_for() {
  local tenths="$1"
  shift
  local i
  for ((i = 0; i < tenths; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits up to $1 tenths of a second for the game to end; sets exit_code.
wait_for_exit() {
  local tenths="$1" i
  for ((i = 0; i < tenths; i++)); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      exit_code=$?
      game_pid=""
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# A private X server (xvfb_pid, DISPLAY); $1 is the screen size, 640x480x24 when not given. Without
# -noreset the server resets whenever its last client leaves (a short-lived xdotool or xwininfo, or
# the game at SDL_Quit before its message box), and a connection made during the reset is refused:
# the game would then find no display, or its message box would fail to open.
start_xvfb() {
  Xvfb -displayfd 3 -noreset -screen 0 "${1:-640x480x24}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  display_ready() { [ -s "$work/display" ]; }
  wait_for 300 display_ready || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
}

# In a sanitizer build the leak checker would list its suppressions on standard error at exit, among
# the game's own lines.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# Starts the game executable $1 in folder $2 (output in $work/game.out and game.err); sets game_pid.
# SIGINT and SIGQUIT keep their default actions, as for a game started from a terminal (a shell
# without job control has what it starts in the background ignore them).
start_game() {
  (cd "$2" && exec env --default-signal=INT,QUIT "$1") >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
}

# Waits up to $1 tenths of a second for the game's window; sets window (empty if the game ended).
window=""
wait_for_window() {
  find_window() {
    kill -0 "$game_pid" 2>/dev/null || return 0
    window="$(xdotool search --onlyvisible --class morutemorute2 2>/dev/null | head -n 1)"
    [ -n "$window" ]
  }
  wait_for "$1" find_window
}

# Waits up to $1 tenths of a second until something bright is on the screen; sets bright.
bright=""
wait_for_picture() {
  screen_has_picture() {
    import -window root "$work/screen.png" 2>/dev/null || return 1
    bright="$(convert "$work/screen.png" -format '%[fx:maxima]' info: 2>/dev/null)"
    awk -v b="${bright:-0}" 'BEGIN { exit !(b > 0.5) }'
  }
  wait_for "$1" screen_has_picture
}

# e2e_start_x WxH [wm]: a private Xvfb (start_xvfb), DISPLAY set; with "wm", a window manager
# (openbox) on it too.
e2e_start_x() {
  start_xvfb "$1x24"
  if [ "${2:-}" = "wm" ]; then
    require_tools openbox xprop
    spawn openbox --sm-disable >"$work/openbox.out" 2>&1
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_for 300 wm_ready || fail "openbox did not start"
  fi
}

# e2e_find_window PID: sets $window to the game's visible window, started as PID (game_pid). The
# window is found by its class alone: under Wine the game's process is not the one started.
e2e_find_window() {
  game_pid="$1"
  wait_for_window 600 || fail "no window within 60 s"
  [ -n "$window" ] || fail "the game ended before its window appeared"
}
