# Helpers for the end-to-end scripts that run the real game in a private virtual X display.
# Source it after `set -uo pipefail`; set case_name first (it prefixes failures).
#
#   e2e_game_args EXE BUILD CASE sets exe and build (absolute) and case_name from a test's arguments
#   e2e_init                     a scratch folder in $work, removed (with every process started by
#                                e2e_spawn) on exit
#   e2e_start_x WxH [wm]         a private Xvfb on a display number it picks itself, DISPLAY set;
#                                with "wm", a window manager (openbox) on it too
#   e2e_spawn CMD...             starts CMD in the background, killed on exit; its pid in $spawned
#   wait_for TENTHS CMD...       retries CMD every tenth of a second until it succeeds
#   e2e_find_window PID          sets $window to the game's visible window (the display is ours
#                                alone; PID, the game, must stay alive meanwhile)
#   fail MESSAGE                 prints the failure and the tails of $work/*.out and $work/*.err

for tool in Xvfb xdotool import convert compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAIL: $tool is missing (scripts/setup installs it)"
    exit 1
  fi
done

e2e_pids=()
work=""
window=""
spawned=""

e2e_cleanup() {
  local i pid
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
    pid="${e2e_pids[$i]}"
    if kill -0 "$pid" 2>/dev/null; then
      kill -KILL "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  done
  if [ -n "$work" ]; then rm -rf "$work"; fi
}

e2e_game_args() {
  if [ $# -ne 3 ]; then
    echo "usage: $0 EXECUTABLE BUILD_DIR CASE" >&2
    exit 2
  fi
  exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  build="$(cd "$2" && pwd)"
  case_name="$3"
}

e2e_init() {
  work="$(mktemp -d)"
  trap e2e_cleanup EXIT
  trap 'exit 2' INT TERM
}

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

wait_for() {
  local tenths="$1" i
  shift
  for ((i = 0; i < tenths; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

e2e_spawn() {
  "$@" &
  spawned=$!
  e2e_pids+=("$spawned")
}

e2e_start_x() {
  local size="$1" wm="${2:-}"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  e2e_pids+=($!)
  display_ready() { [ -s "$work/display" ]; }
  wait_for 100 display_ready || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
  if [ "$wm" = "wm" ]; then
    command -v openbox >/dev/null 2>&1 || fail "openbox is missing (scripts/setup installs it)"
    e2e_spawn openbox --sm-disable >"$work/openbox.out" 2>&1
    wm_ready() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]]; }
    wait_for 100 wm_ready || fail "openbox did not start"
  fi
}

e2e_find_window() {
  local pid="$1"
  window=""
  look() {
    kill -0 "$pid" 2>/dev/null || return 0
    window="$(xdotool search --onlyvisible --class morutemorute2 2>/dev/null | head -n 1)"
    [ -n "$window" ]
  }
  wait_for 150 look || fail "no window within 15 s"
  [ -n "$window" ] || fail "the game ended before its window appeared"
}
