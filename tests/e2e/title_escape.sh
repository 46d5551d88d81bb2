#!/usr/bin/env bash
# End-to-end check of the real game in a private virtual X display: the window appears with its
# caption and a picture, and the program ends with exit code 0 on Escape pressed twice (the first
# only asks; with and without the MUSIC folder) or on a signal that asks it to end; with the frame
# log on, the title's frames are paced a refresh apart and only the frames that changed the picture
# are sent to the window; a frame log that cannot be written is named once on standard error.
#
# Usage: title_escape.sh EXECUTABLE BUILD_DIR CASE
#   CASE: escape          run from BUILD_DIR, press Escape on the title: it asks (the question shows
#                         and the game runs on), and Escape again ends it
#         escape-no-music run from a folder holding only DATA: "    File open Error!!", then Escape
#         quit-request    run from BUILD_DIR, send SIGTERM (SDL turns it into a quit event)
#         hang-up         the same with SIGHUP (the terminal that started the game was closed)
#         quit-signal     the same with SIGQUIT (Ctrl+\)
#         hang-up-loading SIGHUP the moment the window exists, before it shows anything (the title
#                         still loading its picture and music, as often as not)
#                         (these four with the frame log on: written out whole at the clean end)
#         frame-log       run from BUILD_DIR with MM2_FRAME_LOG until the title's prompt is up, then
#                         as quit-request
#         frame-log-full  MM2_FRAME_LOG=/dev/full: one line naming it and why, the game plays on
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
case "$case_name" in
  frame-log | quit-request | hang-up | quit-signal | hang-up-loading) frame_log="$work/frames.log" ;;
  frame-log-full) frame_log=/dev/full ;;
esac
export MM2_FRAME_LOG="$frame_log"
start_game "$exe" "$run_dir"
name=""
if [ "$case_name" = "hang-up-loading" ]; then
  # As soon as the window exists, shown or not: looked for without a pause between looks.
  made=""
  for ((look = 0; look < 3000; look++)); do
    kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid"; fail "the game ended by itself with exit code $?"; }
    made="$(xdotool search --class morutemorute2 2>/dev/null | head -n 1)"
    [ -n "$made" ] && break
  done
  [ -n "$made" ] || fail "no window after 3000 looks"
else
  wait_for_window 600 || fail "no window within 60 s"
  [ -n "$window" ] || { wait "$game_pid"; fail "the game ended by itself with exit code $?"; }

  name="$(xdotool getwindowname "$window")"
  [ "$name" = "$caption" ] || fail "window caption is '$name', not '$caption'"

  # The title is drawn on the first frame: wait until something bright is on the screen.
  wait_for_picture 300 || fail "the screen stays black (brightest value ${bright:-none})"
fi

# The screen differs from the first picture (in $work/screen.png).
screen_changed() {
  import -window root "$work/now.png" 2>/dev/null || return 1
  [ "$(compare -metric AE "$work/screen.png" "$work/now.png" null: 2>&1)" != "0" ]
}

# ---- End it -------------------------------------------------------------------------------------
signal=""
case "$case_name" in
  escape | escape-no-music)
    xdotool windowfocus --sync "$window" || fail "could not focus the window"
    # Once the title's prompt is up (its one change of picture), the first Escape asks: the picture
    # changes again (dimmed, with the question) and the game runs on.
    wait_for 600 screen_changed || fail "the title's prompt never came up"
    cp "$work/now.png" "$work/screen.png"
    xdotool key Escape
    wait_for 600 screen_changed || fail "the first Escape does not ask"
    kill -0 "$game_pid" 2>/dev/null || fail "the first Escape ended the game; it should only ask"
    xdotool key Escape
    ;;
  quit-request) signal=TERM ;;
  hang-up) signal=HUP ;;
  quit-signal) signal=QUIT ;;
  hang-up-loading) signal=HUP ;;
  frame-log | frame-log-full)
    # Past the title's 100th frame, where its prompt appears (the one change of the picture).
    wait_for 600 screen_changed || fail "the title's prompt never came up"
    sleep 0.5  # some frames after it
    signal=TERM
    ;;
  *)
    fail "unknown case"
    ;;
esac
sent_at="$(date +%s%N)"
[ -z "$signal" ] || kill -"$signal" "$game_pid"
wait_for_exit 300 || fail "still running 30 s after the request to end"
ended_in_ms=$((($(date +%s%N) - sent_at) / 1000000))
[ "$exit_code" = "0" ] || fail "exit code $exit_code, not 0"

# ---- What it printed ----------------------------------------------------------------------------
if [ "$case_name" = "hang-up-loading" ]; then
  : # it may have ended before the title looked for its music
elif [ "$case_name" = "escape-no-music" ] || [ ! -f "$build/MUSIC/pimmo-fly.lzs" ]; then
  grep -qxF "$title_error" "$work/game.out" || fail "the title did not print '$title_error'"
else
  if grep -qF "File open Error" "$work/game.out"; then fail "unexpected '$title_error' with the music present"; fi
fi

# ---- A signal ends the game cleanly: nothing on standard error, and the frame log, its header
# written at the start and its lines in blocks of 64 KiB, written out whole at the end (a game
# killed by the signal would leave the header alone, though it had shown a picture).
if [ -n "$signal" ] && [ "$case_name" != "frame-log-full" ]; then
  [ ! -s "$work/game.err" ] || fail "complained on standard error"
  head -n 1 "$frame_log" | grep -qx "# flip time_ms thread_cpu_ms shown" || fail "the frame log has no header"
  flips="$(grep -vc '^#' "$frame_log")"
  if [ "$case_name" != "hang-up-loading" ]; then
    [ "$flips" -gt 0 ] || fail "the frame log's lines were not written out"
  fi
  [ "$flips" = 0 ] || tail -n 1 "$frame_log" | grep -q "^$flips " || fail "the frame log's last line is not flip $flips"
  echo "SIG$signal: exit code 0 in $ended_in_ms ms after the signal, $flips flips logged"
fi
if [ "$case_name" = "frame-log-full" ]; then
  [ "$(cat "$work/game.err")" = "MM2_FRAME_LOG: cannot write /dev/full: No space left on device" ] ||
    fail "standard error is not the one line about /dev/full"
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
    END { if (failed) exit; if (n <= 100) print "only " n " flips, the prompt'"'"'s not among them"; else print "ok " n " flips" }' "$frame_log")"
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
