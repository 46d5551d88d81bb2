# lib.sh ($work removed at exit, fail, wait_for, spawn, a private Xvfb, the game's window, and
# e2e_start_x and e2e_find_window), with the X tools checked, for the scripts that run the real game
# or a test program of it in a private X display. Source it after `set -uo pipefail`; set case_name
# first (it prefixes failures), or call game_args.
#
#   e2e_start_x WxH [wm]   a private Xvfb on a display number it picks itself, DISPLAY set; with
#                          "wm", a window manager (openbox) on it too
#   e2e_find_window PID    sets $window to the game's visible window, started as PID (game_pid)

# shellcheck source=tests/e2e/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
require_tools Xvfb xdotool import convert compare
