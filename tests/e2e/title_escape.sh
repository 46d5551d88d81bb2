#!/usr/bin/env bash
# End-to-end check of the real game in a private virtual X display: the window appears with its
# caption and a picture, and the program ends with exit code 0 on Escape pressed twice (the first
# only asks; with and without the MUSIC folder) or on a quit request; with the frame log on, the
# title's frames are paced a refresh apart and only the frames that changed the picture are sent
# to the window.
#
# Usage: title_escape.sh EXECUTABLE BUILD_DIR CASE
#   CASE: escape          run from BUILD_DIR, press Escape on the title: still running a second
#                         later (it asks), and Escape again ends it
#         escape-no-music run from a folder holding only DATA: "    File open Error!!", then Escape
#         quit-request    run from BUILD_DIR, send SIGTERM (SDL turns it into a quit event)
#         frame-log       run from BUILD_DIR with MM2_FRAME_LOG for four seconds, then as quit-request
set -uo pipefail

caption="もるてもるて２"
title_error="    File open Error!!"

source "$(dirname "$0")/lib.sh"
game_args "$@"
require_tools Xvfb xdotool import convert

# ---- A private X server on a display number it picks itself ------------------------------------
start_xvfb
export SDL_AUDIODRIVER=dummy
# What the game keeps goes to this case's own folder; settings there already (not a first start).
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME/morutemorute2" && echo "volume = 10" >"$XDG_CONFIG_HOME/morutemorute2/settings"

# ---- Start the game ----------------------------------------------------------------------------
run_dir="$build"
if [ "$case_name" = "escape-no-music" ]; then
  run_dir="$work/no-music"
  mkdir -p "$run_dir"
  [ -d "$build/DATA" ] && ln -s "$build/DATA" "$run_dir/DATA"
fi
frame_log=""
if [ "$case_name" = "frame-log" ]; then frame_log="$work/frames.log"; fi
export MM2_FRAME_LOG="$frame_log"
start_game "$exe" "$run_dir"
wait_for_window 150 || fail "no window within 15 s"
[ -n "$window" ] || { wait "$game_pid"; fail "the game ended by itself with exit code $?"; }

name="$(xdotool getwindowname "$window")"
[ "$name" = "$caption" ] || fail "window caption is '$name', not '$caption'"

# The title is drawn on the first frame: wait until something bright is on the screen.
wait_for_picture 100 || fail "the screen stays black (brightest value ${bright:-none})"

# ---- End it -------------------------------------------------------------------------------------
case "$case_name" in
  escape | escape-no-music)
    xdotool windowfocus --sync "$window" || fail "could not focus the window"
    xdotool key Escape
    sleep 1
    kill -0 "$game_pid" 2>/dev/null || fail "the first Escape ended the game; it should only ask"
    xdotool key Escape
    ;;
  quit-request)
    kill -TERM "$game_pid"
    ;;
  frame-log)
    sleep 4  # past the title's 100th frame, where its prompt appears
    kill -TERM "$game_pid"
    ;;
  *)
    fail "unknown case"
    ;;
esac
wait_for_exit 100 || fail "still running 10 s after the request to end"
[ "$exit_code" = "0" ] || fail "exit code $exit_code, not 0"

# ---- What it printed ----------------------------------------------------------------------------
if [ "$case_name" = "escape-no-music" ] || [ ! -f "$build/MUSIC/pimmo-fly.lzs" ]; then
  grep -qxF "$title_error" "$work/game.out" || fail "the title did not print '$title_error'"
else
  if grep -qF "File open Error" "$work/game.out"; then fail "unexpected '$title_error' with the music present"; fi
fi

# ---- The frame log: one line a flip; the title draws its picture before flip 1 and its prompt from
# flip 100 on, the same every time, so only those two flips send a picture. A refresh apart.
if [ "$case_name" = "frame-log" ]; then
  [ -s "$frame_log" ] || fail "no frame log written"
  verdict="$(awk -v intervals="$work/intervals" '
    /^#/ { next }
    function bad(why) { print why; failed = 1; exit }
    NF != 4 { bad("a line without four fields: " $0) }
    { n++
      if ($1 != n) bad("flip " $1 " where " n " was due")
      if (n > 1 && ($2 <= t || $3 < c)) bad("time or CPU time going back at flip " n)
      if (n > 1) print $2 - t > intervals
      t = $2; c = $3
      want = (n == 1 || n == 100) ? 1 : 0
      if ($4 != want) bad("flip " n " shown " $4 ", not " want) }
    END { if (failed) exit; if (n < 130) print "only " n " flips in four seconds"; else print "ok " n " flips" }' "$frame_log")"
  if [[ $verdict == ok* ]]; then
    median="$(sort -g "$work/intervals" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
    awk -v m="$median" 'BEGIN { exit !(m >= 15 && m <= 19) }' || verdict="median interval $median ms, not one refresh"
  fi
  case "$verdict" in
    ok*) ;;
    *) fail "frame log: $verdict" ;;
  esac
fi

echo "e2e $case_name: passed (window '$name', brightest value $bright, exit code 0)"
