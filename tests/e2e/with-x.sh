#!/usr/bin/env bash
# Runs a command in a private virtual X display of its own (no window manager), with SDL's dummy
# audio driver and a folder of its own for what the game keeps, and gives its exit code.
#
# Usage: with-x.sh COMMAND [ARGUMENTS...]
set -uo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
case_name="$(basename "$1")"
# shellcheck source=tests/e2e/xlib.sh
. "$(dirname "$0")/xlib.sh"

e2e_start_x 640x480
# What the game keeps goes to this run's own folder.
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy "$@"
