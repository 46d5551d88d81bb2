#!/usr/bin/env bash
# End-to-end checks of the real window's comforts in a private virtual X display, on the title
# screen (a still picture once its prompt is up), each case with a folder of its own for what the
# game keeps:
#   pause        P shows the frame dimmed with PAUSE and the controls, and the game waits (no flip
#                in the frame log meanwhile); P again gives back the same picture; Pause and F1 too
#   escape       the first Escape asks (one line under PAUSE) and the game goes on running; Z
#                goes on, with the same picture as before; Escape twice ends it with exit code 0
#   volume       (SDL's disk audio) M mutes (digital silence), minus five times halves the level
#                twice over (-12 dB), plus five times gives the full level back; the bar shows over
#                the picture and goes; the settings file keeps volume and mute
#   settings     a settings file with fullscreen, a window size, a mute and two bad lines: one line
#                on standard error for each bad one, the window fullscreen (with a window
#                manager); F11 gives the kept window size; the file is written back, bad lines gone
#   first-start  no settings file: "F1: controls" over the title for its first seconds, then
#                gone, and the settings file is written; the next start shows no hint
#   best-score   the kept best score is on the title; a rise (the aided game's, as at a game over)
#                is on disk at once, and stays after kill -9; a corrupt file means 0 and one line
#
# Usage: comforts.sh EXECUTABLE BUILD_DIR CASE
set -uo pipefail

# shellcheck source=tests/e2e/xlib.sh
. "$(dirname "$0")/xlib.sh"
game_args "$@"

if [ "$case_name" = "settings" ]; then
  e2e_start_x 1280x1024 wm
else
  e2e_start_x 1280x1024
fi
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
settings="$XDG_CONFIG_HOME/morutemorute2/settings"
best="$XDG_DATA_HOME/morutemorute2/best-score"
mkdir -p "$(dirname "$settings")" "$(dirname "$best")"
cd "$build" || fail "no build folder"

# Starts the game (extra environment in the arguments) and finds its window at the screen's corner.
start() {
  spawn env "$@" "$exe" >"$work/game.out" 2>"$work/game.err"
  game_pid=$spawned
  e2e_find_window "$game_pid"
  xdotool windowmove "$window" 0 0
  xdotool windowfocus --sync "$window" 2>/dev/null || fail "could not focus the window"
}
shoot() { import -window "$window" "$1" 2>/dev/null; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
# The brightest value in a crop WxH+X+Y of a shot.
brightest() { convert "$1" -crop "$2" +repage -format '%[fx:maxima]' info: 2>/dev/null; }
# The title is still once its prompt is up (white text at 103, 175).
title_still() {
  shoot "$work/a.png" && sleep 0.3 && shoot "$work/b.png" || return 1
  same "$work/a.png" "$work/b.png" && [ "$(brightest "$work/b.png" 168x16+103+175)" = "1" ]
}
quit() {
  xdotool key Escape Escape
  wait_for_exit 300 || fail "still running 30 s after Escape twice"
  [ "$exit_code" = "0" ] || fail "exit code $exit_code, not 0"
}
# "PAUSE" in white double-size letters in the middle of the 1x picture.
pause_word() { [ "$(brightest "$1" 80x32+152+209)" = "1" ]; }
# A panel under PAUSE: white text on its dark ground (the controls reach down to y 370).
controls_shown() { [ "$(brightest "$1" 200x16+92+354)" = "1" ]; }
question_shown() { [ "$(brightest "$1" 200x16+92+262)" = "1" ] && [ "$(brightest "$1" 200x16+92+354)" != "1" ]; }
# The bottom panel (volume bar or hint) of the 1x picture: its dark ground above its text.
bottom_panel() { [ "$(convert "$1" -crop 100x4+142+401 +repage -format '%[fx:minima] %[fx:maxima]' info:)" = "0.0627451 0.0627451" ]; }

echo "volume = 10" >"$settings"  # not a first start: no hint, unless the case wants one

case "$case_name" in
  pause)
    start MM2_FRAME_LOG="$work/frames.log"
    wait_for 600 title_still || fail "the title never showed as a still picture"
    cp "$work/b.png" "$work/before.png"
    for key in p Pause F1; do
      xdotool key "$key"
      paused() { shoot "$work/shot.png" && pause_word "$work/shot.png" && controls_shown "$work/shot.png"; }
      wait_for 200 paused || fail "$key does not show PAUSE with the controls"
      sleep 1.5
      xdotool key "$key"
      back() { shoot "$work/shot.png" && same "$work/shot.png" "$work/before.png"; }
      wait_for 200 back || fail "$key again does not give back the picture from before"
    done
    quit
    # Three pauses of 1.5 s: the game waited (no flip) through each.
    waits="$(awk '!/^#/ { if (n++ && $2 - t > 1400) w++; t = $2 } END { print w + 0 }' "$work/frames.log")"
    [ "$waits" = "3" ] || fail "the frame log shows $waits waits of 1.5 s, not 3"
    ;;
  escape)
    start
    wait_for 600 title_still || fail "the title never showed as a still picture"
    cp "$work/b.png" "$work/before.png"
    xdotool key Escape
    asking() { shoot "$work/shot.png" && pause_word "$work/shot.png" && question_shown "$work/shot.png"; }
    wait_for 200 asking || fail "the first Escape does not ask"
    sleep 1
    kill -0 "$game_pid" 2>/dev/null || fail "the first Escape ended the game"
    xdotool key z
    back() { shoot "$work/shot.png" && same "$work/shot.png" "$work/before.png"; }
    wait_for 200 back || fail "Z does not go on with the picture from before"
    xdotool key Escape
    wait_for 200 asking || fail "Escape does not ask again"
    xdotool key p
    wait_for 200 back || fail "P does not go on with the picture from before"
    quit
    ;;
  volume)
    [ -x "$build/audio_levels" ] || fail "audio_levels is not built"
    recording="$work/sound.raw"
    start SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$recording"
    wait_for 600 title_still || fail "the title never showed as a still picture"
    cp "$work/b.png" "$work/before.png"
    # Full, muted, five steps down, muted, full again. The two mutes are digital silence, found in
    # the recording, so the stretches are placed by the sound itself (the disk driver's clock
    # drifts from the wall clock on a busy machine).
    sleep 3
    xdotool key m
    sleep 2
    xdotool key m minus minus KP_Subtract minus minus
    bar() { shoot "$work/shot.png" && bottom_panel "$work/shot.png"; }
    wait_for 5 bar || fail "no volume bar over the picture"
    sleep 3
    xdotool key m
    sleep 2
    xdotool key m plus plus KP_Add plus equal
    sleep 3
    gone() { shoot "$work/shot.png" && same "$work/shot.png" "$work/before.png"; }
    wait_for 200 gone || fail "the volume bar did not go"
    quit
    grep -qx "volume = 10" "$settings" && grep -qx "mute = no" "$settings" || fail "settings not kept: $(cat "$settings")"
    "$build/audio_levels" "$recording" --silences >"$work/silences" || fail "cannot read the recording"
    mapfile -t quiet < <(awk '$1 == "silence" && $2 > 1 { print $2; print $3 }' "$work/silences")
    [ ${#quiet[@]} -eq 4 ] || fail "not two silences (the mutes) in the recording: $(cat "$work/silences")"
    # stretch A DA B DB: seconds A + DA to B + DB of the recording.
    stretch() { awk -v a="$1" -v da="$2" -v b="$3" -v db="$4" 'BEGIN { printf "%.2f:%.2f", a + da, b + db }'; }
    "$build/audio_levels" "$recording" --rms "$(stretch "${quiet[0]}" -2.0 "${quiet[0]}" -0.3)" \
      --rms "$(stretch "${quiet[1]}" 0.5 "${quiet[2]}" -0.3)" \
      --rms "$(stretch "${quiet[3]}" 0.5 "${quiet[3]}" 2.2)" >"$work/levels" || fail "cannot read the recording"
    mapfile -t db < <(awk '/^RMS / { print $(NF - 1) }' "$work/levels")
    [ ${#db[@]} -eq 3 ] || fail "levels: $(cat "$work/levels")"
    awk -v f="${db[0]}" -v h="${db[1]}" -v b="${db[2]}" 'BEGIN {
      exit !(f > -40 && h - f > -16 && h - f < -8 && b - f > -4 && b - f < 4) }' ||
      fail "levels full ${db[0]}, five steps down ${db[1]}, back to full ${db[2]} dBFS"
    echo "levels (dBFS): full ${db[0]}, five steps down ${db[1]}, back to full ${db[2]}; muted: digital silence"
    ;;
  settings)
    printf 'volume = 4\nmute = yes\nfullscreen = yes\nwindow = 500x600\ncolour = blue\nvolume = loud\n' >"$settings"
    start
    full() { [ "$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ {print $2}')" = "1280x1024" ]; }
    wait_for 200 full || fail "the kept fullscreen was not restored"
    [ "$(wc -l <"$work/game.err")" = "2" ] || fail "not one line for each of the two bad lines"
    grep -q "unknown key 'colour'" "$work/game.err" && grep -q "bad value 'loud'" "$work/game.err" ||
      fail "the bad lines were not named"
    xdotool windowactivate --sync "$window" 2>/dev/null
    xdotool key F11
    windowed() { [ "$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ {print $2}')" = "500x600" ]; }
    wait_for 200 windowed || fail "F11 did not give the kept 500 x 600 window"
    written() { grep -qx "fullscreen = no" "$settings"; }
    wait_for 200 written || fail "the settings file was not written after F11"
    quit
    [ "$(cat "$settings")" = "$(printf 'volume = 4\nmute = yes\nfullscreen = no\nwindow = 500x600')" ] ||
      fail "settings written as: $(cat "$settings")"
    ;;
  first-start)
    rm -f "$settings"
    start
    hint() { shoot "$work/shot.png" && bottom_panel "$work/shot.png" && [ "$(brightest "$work/shot.png" 96x16+144+406)" = "1" ]; }
    wait_for 30 hint || fail "no hint over the title on the first start"
    written() { [ -s "$settings" ]; }
    wait_for 200 written || fail "no settings file written on the first start"
    no_hint() { shoot "$work/shot.png" && ! bottom_panel "$work/shot.png"; }
    wait_for 300 no_hint || fail "the hint did not go"
    quit
    start
    wait_for 600 title_still || fail "the title never showed as a still picture"
    bottom_panel "$work/b.png" && fail "the hint shows again on the second start"
    quit
    ;;
  best-score)
    # The title with no best score kept, then with one: the hi-score line differs.
    rm -f "$best"
    start
    wait_for 600 title_still || fail "the title never showed as a still picture"
    convert "$work/b.png" -crop 160x16+0+0 +repage "$work/zero.png"
    quit
    echo 12345 >"$best"
    start
    wait_for 600 title_still || fail "the title never showed as a still picture"
    convert "$work/b.png" -crop 160x16+0+0 +repage "$work/kept.png"
    quit
    same "$work/zero.png" "$work/kept.png" && fail "the title does not show the kept best score"
    # A rise is on disk at once and survives kill -9.
    spawn "$build/morutemorute2-aided" --raise-best 77777 title >"$work/aided.out" 2>"$work/aided.err"
    aided=$spawned
    risen() { [ "$(cat "$best" 2>/dev/null)" = "77777" ]; }
    wait_for 300 risen || fail "the rise was not written (file: $(cat "$best"))"
    kill -KILL "$aided"
    wait "$aided" 2>/dev/null
    [ "$(od -c "$best" | head -n 1)" = "0000000   7   7   7   7   7  \\n" ] || fail "the file is not '77777' and a newline"
    [ "$(ls "$(dirname "$best")")" = "best-score" ] || fail "more than the file in its folder: $(ls "$(dirname "$best")")"
    # Corrupt: 0 on the title and one line on standard error.
    echo "high score!" >"$best"
    start
    wait_for 600 title_still || fail "the title never showed as a still picture"
    convert "$work/b.png" -crop 160x16+0+0 +repage "$work/corrupt.png"
    quit
    same "$work/zero.png" "$work/corrupt.png" || fail "a corrupt file does not start the best score at 0"
    [ "$(wc -l <"$work/game.err")" = "1" ] && grep -q "best score starts at 0" "$work/game.err" ||
      fail "not one line about the corrupt file: $(cat "$work/game.err")"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "e2e comforts $case_name: passed"
