#!/usr/bin/env bash
# End-to-end checks of the real game's window in a private virtual X display, on the title screen
# (a still picture once its prompt is up):
#   scale       the window opens at 385 x 450 with the ship as its icon; resized to 800 x 950 it
#               shows the picture at twice its size, centred on black, its edge marked by a dim
#               line two pixels wide just outside it (at 770 x 1000, with bars above and below
#               only, along those two); at 300 x 300, smaller than the picture, it
#               shows the whole picture scaled down to 256 x 300, centred, a one-pixel edge beside it
#   fullscreen  (with a window manager) F11 fills the 1280 x 1024 screen with the picture at twice
#               its size, centred; Alt+Enter gives back the 385 x 450 window
#   fullscreen-seen  (with a window manager) F11 there and back, three times, looked at every 10 ms
#               (switch_sampler, from the build folder): from the moment the window has its new
#               size it shows the picture as that size wants it, never black, an old picture or the
#               old size in a corner
#   pause       while another window has the focus the picture is dimmed with "PAUSE" and the
#               controls over it; on return the same picture as before
#
# Usage: window.sh EXECUTABLE BUILD_DIR CASE
set -uo pipefail

# shellcheck source=tests/e2e/xlib.sh
. "$(dirname "$0")/xlib.sh"
game_args "$@"

if [ "$case_name" = "fullscreen" ] || [ "$case_name" = "fullscreen-seen" ]; then
  e2e_start_x 1280x1024 wm
else
  e2e_start_x 1280x1024
fi
export SDL_AUDIODRIVER=dummy
# What the game keeps goes to this case's own folder; settings there already (not a first start).
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CONFIG_HOME/morutemorute2" && echo "volume = 10" >"$XDG_CONFIG_HOME/morutemorute2/settings"
cd "$build" || fail "no build folder"
spawn "$exe" >"$work/game.out" 2>"$work/game.err"
game_pid=$spawned
e2e_find_window "$game_pid"

# The window's inside (or the screen's) as a PNG.
shoot() { import -window "$window" "$1" 2>/dev/null; }
shoot_screen() { import -window root "$1" 2>/dev/null; }
size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
mean() { convert "$1" -format '%[fx:mean]' info: 2>/dev/null; }
geometry_is() { [ "$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ {print $2}')" = "$1" ]; }

# The title is still once its prompt is up (white text at 103, 175).
title_still() {
  shoot "$work/a.png" && sleep 0.3 && shoot "$work/b.png" || return 1
  [ "$(size_of "$work/b.png")" = "385x450" ] && same "$work/a.png" "$work/b.png" &&
    [ "$(convert "$work/b.png" -crop 168x16+103+175 -format '%[fx:maxima]' info:)" = "1" ]
}
# Clear of the screen's edges, so a larger window is still on the screen whole.
xdotool windowmove "$window" 0 0
wait_for 600 title_still || fail "the title never showed as a still 385 x 450 picture"
cp "$work/b.png" "$work/one.png"

# The expected window: the 1x picture doubled, pixel for pixel, with black around it.
convert "$work/one.png" -scale 200% "$work/two.png"

# The edge's grey (0x38 of 0xFF), as ImageMagick gives a uniform crop's mean.
edge_grey="0.219608"
# The shot (of the window, or of the screen) holds the doubled picture at X, Y, the dim edge two
# pixels wide all around it, and black beyond.
doubled_at() {
  local shooter="$1" x="$2" y="$3"
  "$shooter" "$work/shot.png" && convert "$work/shot.png" -crop "770x900+$x+$y" +repage "$work/mid.png" &&
    same "$work/mid.png" "$work/two.png" &&
    [ "$(convert "$work/shot.png" -fill black -draw "rectangle $((x - 2)),$((y - 2)) $((x + 771)),$((y + 901))" \
      -format '%[fx:maxima]' info:)" = "0" ] &&
    [ "$(convert "$work/shot.png" -crop "774x2+$((x - 2))+$((y - 2))" +repage -format '%[fx:mean]' info:)" = "$edge_grey" ] &&
    [ "$(convert "$work/shot.png" -crop "2x904+$((x + 770))+$((y - 2))" +repage -format '%[fx:mean]' info:)" = "$edge_grey" ]
}

case "$case_name" in
  scale)
    # (Into a file: grep -q leaving a pipe early would fail the long listing's writer.)
    xprop -id "$window" _NET_WM_ICON >"$work/icon.txt" 2>/dev/null
    grep -q 'Icon (64 x 64)' "$work/icon.txt" || fail "no 64 x 64 window icon"
    xdotool windowsize "$window" 800 950
    wait_for 200 geometry_is 800x950 || fail "the window cannot be resized"
    wait_for 200 doubled_at shoot 15 25 || fail "at 800 x 950 the picture is not shown twice its size, centred on black"
    # Exactly twice the picture's width: bars above and below only, the edge along them whole.
    xdotool windowsize "$window" 770 1000
    wait_for 200 geometry_is 770x1000 || fail "the window cannot be resized to 770 x 1000"
    edged_above_and_below() {
      shoot "$work/shot.png" && convert "$work/shot.png" -crop 770x900+0+50 +repage "$work/mid.png" &&
        same "$work/mid.png" "$work/two.png" &&
        [ "$(convert "$work/shot.png" -crop 770x2+0+48 +repage -format '%[fx:mean]' info:)" = "$edge_grey" ] &&
        [ "$(convert "$work/shot.png" -crop 770x2+0+950 +repage -format '%[fx:mean]' info:)" = "$edge_grey" ]
    }
    wait_for 200 edged_above_and_below || fail "at 770 x 1000 the edge is not along the bars above and below"
    xdotool windowsize "$window" 300 300
    wait_for 200 geometry_is 300x300 || fail "the window cannot be made smaller"
    shrunk() {
      shoot "$work/shot.png" || return 1
      local sides middle
      sides="$(convert "$work/shot.png" -fill black -draw 'rectangle 21,0 278,299' -format '%[fx:maxima]' info:)"
      [ "$(convert "$work/shot.png" -crop 1x300+21+0 +repage -format '%[fx:mean]' info:)" = "$edge_grey" ] || return 1
      middle="$(convert "$work/shot.png" -crop 256x300+22+0 +repage -format '%[fx:mean]' info:)"
      [ "$sides" = "0" ] && awk -v m="$middle" -v o="$(mean "$work/one.png")" 'BEGIN { exit !(m > o * 0.8 && m < o * 1.2) }'
    }
    wait_for 200 shrunk || fail "at 300 x 300 the picture is not shown whole at 256 x 300, centred"
    ;;
  fullscreen)
    xdotool windowactivate --sync "$window" 2>/dev/null || fail "could not activate the window"
    xdotool key F11
    wait_for 200 geometry_is 1280x1024 || fail "F11 did not make the window fill the screen"
    wait_for 200 doubled_at shoot_screen 255 62 || fail "fullscreen does not show the picture twice its size, centred on black"
    xdotool key alt+Return
    wait_for 200 geometry_is 385x450 || fail "Alt+Enter did not give back the 385 x 450 window"
    back() { shoot "$work/shot.png" && same "$work/shot.png" "$work/one.png"; }
    wait_for 200 back || fail "back in the window the picture differs"
    xdotool key alt+KP_Enter
    wait_for 200 geometry_is 1280x1024 || fail "Alt+Enter on the keypad did not make the window fill the screen"
    ;;
  fullscreen-seen)
    sampler="$build/switch_sampler"
    [ -x "$sampler" ] || fail "no switch_sampler in $build"
    xdotool windowactivate --sync "$window" 2>/dev/null || fail "could not activate the window"
    for round in 1 2 3; do
      for way in "to fullscreen" "back from fullscreen"; do
        # Three seconds of looks (the window manager answers in some milliseconds, on a busy
        # machine later); the window has settled at its new size by their end.
        "$sampler" "$window" 3000 key:F11 >"$work/samples" 2>"$work/sampler.err" ||
          fail "switch_sampler: $(cat "$work/sampler.err")"
        # From the first look at the new size: how many showed black, or anything but the picture
        # (a look the sampler could not take, "none", says nothing of the picture).
        read -r moved black other < <(awk '
          $1 == "start" { w0 = $4; h0 = $5 }
          $1 == "sample" { if (!moved && ($5 != w0 || $6 != h0)) moved = 1
            if (moved && $7 == "black") black++; if (moved && $7 == "other") other++ }
          END { printf "%d %d %d\n", moved, black, other }' "$work/samples")
        [ "$moved" = 1 ] || fail "F11 $way (round $round): the window did not change its size"
        [ "$black" = 0 ] || fail "F11 $way (round $round): $black looks at the new size found the window black"
        [ "$other" = 0 ] || fail "F11 $way (round $round): $other looks at the new size found another picture"
      done
    done
    ;;
  pause)
    xdotool windowfocus --sync "$window" 2>/dev/null || fail "could not focus the window"
    # With the focus the game runs: the title shows undimmed (it may have been held before).
    wait_for 200 title_still || fail "with the focus the window does not show the title"
    cp "$work/b.png" "$work/before.png"
    root="$(xwininfo -root 2>/dev/null | awk '/Window id/ {print $4}')"
    xdotool windowfocus "$root" 2>/dev/null || fail "could not move the focus away"
    paused() {
      shoot "$work/shot.png" || return 1
      # Above the word: the frame at three eighths of its brightness; the word white; the
      # controls under it.
      local dim word controls
      dim="$(convert "$work/shot.png" -crop 385x200+0+0 +repage -format '%[fx:mean]' info:)"
      word="$(convert "$work/shot.png" -crop 80x32+152+209 +repage -format '%[fx:maxima]' info:)"
      controls="$(convert "$work/shot.png" -crop 200x16+92+354 +repage -format '%[fx:maxima]' info:)"
      awk -v d="$dim" -v o="$(convert "$work/before.png" -crop 385x200+0+0 +repage -format '%[fx:mean]' info:)" \
        -v w="$word" -v c="$controls" 'BEGIN { exit !(d > o * 0.3 && d < o * 0.42 && w == 1 && c == 1) }'
    }
    wait_for 200 paused || fail "in the background the window does not show the dimmed frame with PAUSE"
    xdotool windowfocus --sync "$window" 2>/dev/null || fail "could not give the focus back"
    back() { shoot "$work/shot.png" && same "$work/shot.png" "$work/before.png"; }
    wait_for 200 back || fail "on return the window does not show the frame from before the pause"
    ;;
  *)
    fail "unknown case"
    ;;
esac

kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
echo "e2e window $case_name: passed"
