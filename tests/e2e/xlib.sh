# lib.sh ($work removed at exit, fail, wait_for, spawn, a private Xvfb, the game's window) and two
# more helpers for the scripts that run the real game or a test program of it in a private X display.
# Source it after `set -uo pipefail`; set case_name first (it prefixes failures), or call game_args.
#
#   e2e_start_x WxH [wm]   a private Xvfb on a display number it picks itself, DISPLAY set; with
#                          "wm", a window manager (openbox) on it too
#   e2e_find_window PID    sets $window to the game's visible window, started as PID (game_pid)

# shellcheck source=tests/e2e/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools Xvfb xdotool import convert compare

e2e_start_x() {
  start_xvfb "$1x24"
  if [ "${2:-}" = "wm" ]; then
    require_tools openbox xprop
    spawn openbox --sm-disable >"$work/openbox.out" 2>&1
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_for 100 wm_ready || fail "openbox did not start"
  fi
}

# The window is found by its class alone: under Wine the game's process is not the one started.
e2e_find_window() {
  game_pid="$1"
  wait_for_window 150 || fail "no window within 15 s"
  [ -n "$window" ] || fail "the game ended before its window appeared"
}
