#!/usr/bin/env bash
# End-to-end checks of how the real game starts, fails to start, and ends when its display goes:
# each case in its own scratch folder, with a private X server where it needs one.
#
# Usage: startup.sh EXECUTABLE RUNNER BUILD_DIR CASE
#   CASE: no-display           DISPLAY unset: one line on standard error, exit code 255, at once
#         unreachable-display  DISPLAY names a server that is not there: the same
#         named-driver         SDL_VIDEODRIVER=offscreen without a display: runs windowless as asked
#         no-game-files        no DATA or MUSIC here or beside the program: a line naming both
#                              folders, a message box, exit code 255 once it is closed
#         beside-the-program   started elsewhere: the files beside the executable are used
#         display-lost         the X server goes away while a stage runs: exit code 0, one line
#         refused-files        every game file a FIFO, a directory, /dev/zero, a symlink loop, a huge
#                              picture header or a file past its cap: the game and the runner run,
#                              load nothing, and end as asked
#         skipped-files        the title's picture damaged and its music empty: the title shows, and
#                              standard error holds one line for each, naming it, and nothing else
set -uo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 EXECUTABLE RUNNER BUILD_DIR CASE" >&2
  exit 2
fi
exe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
sim="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
build="$(cd "$3" && pwd)"
case_name="$4"
caption="もるてもるて２"

source "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool xwininfo import convert
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"  # what the game keeps: this case's own
unset SDL_VIDEODRIVER

# Starts the game with no usable display and checks its one line and exit code (and says how soon).
expect_no_window() {
  local start end
  start="$(date +%s%N)"
  start_game "$exe" "$build"
  wait_for_exit 300 || fail "still running after 30 s"
  end="$(date +%s%N)"
  [ "$exit_code" = "255" ] || fail "exit code $exit_code, not 255"
  [ "$(wc -l <"$work/game.err")" -eq 1 ] || fail "not one line on standard error"
  grep -q "^$caption: no window can be opened: $1" "$work/game.err" || fail "unexpected message"
  echo "e2e $case_name: passed in $(((end - start) / 1000000)) ms: $(cat "$work/game.err")"
}

# A folder of the game's files where each file is replaced by something a load must refuse.
make_refused_folder() {
  local dir="$1" kinds=(fifo directory devzero loop bigheader pastcap) i=0 f place kind
  mkdir -p "$dir/DATA" "$dir/MUSIC"
  for f in "$build"/DATA/* "$build"/MUSIC/*; do
    place="$dir/$(basename "$(dirname "$f")")/$(basename "$f")"
    kind="${kinds[$((i++ % ${#kinds[@]}))]}"
    [ "$kind" = bigheader ] && [[ "$f" != *.png ]] && kind=pastcap
    case "$kind" in
      fifo) mkfifo "$place" ;;
      directory) mkdir "$place" ;;
      devzero) ln -s /dev/zero "$place" ;;
      loop) ln -s "$(basename "$place")" "$place" ;;
      # A header declaring 30000 x 30000 RGBA, with its CRC, then the end.
      bigheader) printf '\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0\x66\x27\xf8\xba\0\0\0\0IEND\xae\x42\x60\x82' >"$place" ;;
      pastcap) cp "$f" "$place" && truncate -s 17M "$place" ;;
    esac
  done
  # The title music is the one that used to hang the title for ever.
  rm -rf "$dir/MUSIC/pimmo-fly.lzs"
  mkfifo "$dir/MUSIC/pimmo-fly.lzs"
}

case "$case_name" in
  no-display)
    unset DISPLAY WAYLAND_DISPLAY
    expect_no_window "DISPLAY is not set"
    ;;

  unreachable-display)
    unset WAYLAND_DISPLAY
    n=4000
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    export DISPLAY=":$n"
    expect_no_window "the X display \":$n\" (DISPLAY) does not answer"
    ;;

  named-driver)
    unset DISPLAY WAYLAND_DISPLAY
    export SDL_VIDEODRIVER=offscreen
    start_game "$exe" "$build"
    sleep 2
    kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid"; fail "ended by itself with exit code $?"; }
    kill -TERM "$game_pid"
    wait_for_exit 300 || fail "still running 30 s after the request to end"
    [ "$exit_code" = "0" ] || fail "exit code $exit_code, not 0"
    [ ! -s "$work/game.err" ] || fail "complained on standard error"
    echo "e2e $case_name: passed (ran windowless, exit code 0)"
    ;;

  no-game-files)
    start_xvfb
    mkdir -p "$work/elsewhere" "$work/here"
    cp "$exe" "$work/elsewhere/"
    start_game "$work/elsewhere/$(basename "$exe")" "$work/here"
    box=""
    find_box() {
      box="$(xwininfo -root -children 2>/dev/null | grep -F "\"$caption\"" | grep -oE '0x[0-9a-f]+' | head -n 1)"
      [ -n "$box" ]
    }
    wait_for 600 find_box || fail "no message box within 60 s"
    grep -qF "neither in the working directory ($work/here) nor beside the program ($work/elsewhere/)" \
      "$work/game.err" || fail "standard error does not name both folders"
    [ "$(wc -l <"$work/game.err")" -eq 1 ] || fail "not one line on standard error"
    kill -0 "$game_pid" 2>/dev/null || fail "ended before its message box was closed"
    xdotool key --window "$box" Return
    wait_for_exit 300 || fail "still running 30 s after the message box was closed"
    [ "$exit_code" = "255" ] || fail "exit code $exit_code, not 255"
    echo "e2e $case_name: passed: $(cat "$work/game.err")"
    ;;

  beside-the-program)
    start_xvfb
    mkdir -p "$work/elsewhere"
    start_game "$exe" "$work/elsewhere"
    wait_for_window 600 || fail "no window within 60 s"
    [ -n "$window" ] || { wait "$game_pid"; fail "the game ended by itself with exit code $?"; }
    wait_for_picture 300 || fail "the screen stays black (brightest value ${bright:-none})"
    xdotool windowfocus --sync "$window" && xdotool key Escape Escape  # the first asks, the second quits
    wait_for_exit 300 || fail "still running 30 s after Escape"
    [ "$exit_code" = "0" ] || fail "exit code $exit_code, not 0"
    if grep -qF "File open Error" "$work/game.out"; then fail "the title music beside the program was not found"; fi
    echo "e2e $case_name: passed (title shown, brightest value $bright, music found, exit code 0)"
    ;;

  display-lost)
    start_xvfb
    start_game "$exe" "$build"
    wait_for_window 600 || fail "no window within 60 s"
    [ -n "$window" ] || { wait "$game_pid"; fail "the game ended by itself with exit code $?"; }
    xdotool windowfocus --sync "$window"
    # Z through the title and story 1 into stage 1.
    for _ in $(seq 30); do xdotool key z 2>/dev/null; sleep 0.2; done
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    wait_for_exit 200 || fail "still running 20 s after the X server went away"
    [ "$exit_code" = "0" ] || fail "exit code $exit_code, not 0"
    grep -qxF "$caption: the display went away; the game ends" "$work/game.err" || fail "no line about the display"
    echo "e2e $case_name: passed (exit code 0): $(cat "$work/game.err")"
    ;;

  refused-files)
    make_refused_folder "$work/game"
    # The runner plays title, story 1 and stage 1 on them, in bounded time and memory.
    start="$(date +%s%N)"
    (cd "$work/game" && exec timeout 180 /usr/bin/time -f '%M' "$sim" --bot 1 --god --frames 6000) \
      >"$work/game.out" 2>"$work/game.err"
    status=$?
    end="$(date +%s%N)"
    [ "$status" = "0" ] || fail "the runner gave $status"
    peak_kib="$(tail -n 1 "$work/game.err")"
    [ "$peak_kib" -lt 131072 ] || fail "the runner's peak memory was $peak_kib KiB"
    echo "runner: 6000 frames in $(((end - start) / 1000000)) ms, peak $((peak_kib / 1024)) MiB"

    start_xvfb
    start_game "$exe" "$work/game"
    wait_for_window 600 || fail "no window within 60 s"
    [ -n "$window" ] || { wait "$game_pid"; fail "the game ended by itself with exit code $?"; }
    # Only the title's texts are left to see.
    wait_for_picture 300 || fail "the screen stays black (brightest value ${bright:-none})"
    xdotool windowfocus --sync "$window"
    for _ in $(seq 10); do xdotool key z 2>/dev/null; sleep 0.2; done
    xdotool key Escape Escape  # the first asks, the second quits
    wait_for_exit 300 || fail "still running 30 s after Escape"
    [ "$exit_code" = "0" ] || fail "exit code $exit_code, not 0"
    echo "e2e $case_name: passed (title and story shown without their files, exit code 0)"
    ;;

  skipped-files)
    # The title's picture with its header's CRC off, its packed music an empty file: the game
    # shows the title without them and says so in one line each, and nothing else reaches
    # standard error (no decoder's own text).
    mkdir -p "$work/game/DATA" "$work/game/MUSIC"
    for f in "$build"/DATA/* "$build"/MUSIC/*; do ln -s "$f" "$work/game/$(basename "$(dirname "$f")")/"; done
    rm "$work/game/DATA/taitle.png" "$work/game/MUSIC/pimmo-fly.lzs"
    cp "$build/DATA/taitle.png" "$work/game/DATA/taitle.png"
    crc_byte="$(od -An -tu1 -j29 -N1 "$work/game/DATA/taitle.png" | tr -d ' ')"
    # shellcheck disable=SC2059
    printf "$(printf '\\%03o' $((255 - crc_byte)))" | dd of="$work/game/DATA/taitle.png" bs=1 seek=29 conv=notrunc status=none
    : >"$work/game/MUSIC/pimmo-fly.lzs"
    expected="DATA/taitle.png: skipped: a damaged PNG picture (IHDR: CRC error)
MUSIC/pimmo-fly.lzs: skipped: an empty file"
    start_xvfb
    start_game "$exe" "$work/game"
    wait_for_window 150 || fail "no window within 15 s"
    [ -n "$window" ] || { wait "$game_pid"; fail "the game ended by itself with exit code $?"; }
    both_said() { [ "$(grep -c ': skipped: ' "$work/game.err")" -ge 2 ]; }
    wait_for 100 both_said || fail "not both lines on standard error: $(cat "$work/game.err")"
    xdotool windowfocus --sync "$window" && xdotool key Escape Escape  # the first asks, the second quits
    wait_for_exit 100 || fail "still running 10 s after Escape"
    [ "$exit_code" = "0" ] || fail "exit code $exit_code, not 0"
    [ "$(cat "$work/game.err")" = "$expected" ] || fail "standard error is not the two lines: $(cat "$work/game.err")"
    echo "e2e $case_name: passed: $(tr '\n' '|' <"$work/game.err")"
    ;;

  *)
    fail "unknown case"
    ;;
esac
