#!/usr/bin/env bash
# End-to-end check of the Debian package: scripts/package makes it from the built game and finds
# no error or warning with lintian and none with appstreamcli; it holds the launcher in usr/games,
# the executable, every picture and sound, the menu entry, the icon, the AppStream metadata, the
# manual page, the copyright file and the changelog; unpacked into a scratch folder its launcher
# starts the game to the title (with its music found) from any working directory, and again after
# the tree is moved and started through a symbolic link.
#
# Usage: package.sh BUILD_DIR
set -uo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
case_name="package"
# shellcheck source=tests/e2e/xlib.sh
. "$(dirname "$0")/xlib.sh"

require_tools lintian appstreamcli
deb="$("$root/scripts/package" --built --check "$build" "$work/out" 2>"$work/package.err" | tail -n 1)"
[ -f "$deb" ] || fail "scripts/package --check did not print the path of a .deb (last line: '$deb'): $(tail -n 20 "$work/package.err")"
# The sounds are decoded by the system's SDL2_mixer, or by the game's own static one (scripts/build)
# through the system's libmpg123 and libvorbisfile.
depends="$(dpkg-deb -f "$deb" Depends)"
if readelf -d "$build/morutemorute2" | grep -q 'NEEDED.*libSDL2_mixer'; then
  [[ "$depends" == *libsdl2-mixer* ]] || fail "the package does not depend on SDL2_mixer: $depends"
else
  [[ "$depends" == *libmpg123-0* && "$depends" == *libvorbisfile3* ]] ||
    fail "the package does not depend on libmpg123 and libvorbisfile: $depends"
  [[ "$depends" != *libsdl2-mixer* ]] || fail "the package depends on the system's SDL2_mixer, which the game does not link: $depends"
fi
dpkg-deb -x "$deb" "$work/tree" || fail "cannot unpack $deb"

usr="$work/tree/usr"
for f in games/morutemorute2 lib/games/morutemorute2/morutemorute2 share/applications/morutemorute2.desktop \
  share/icons/hicolor/64x64/apps/morutemorute2.png share/games/morutemorute2/MUSIC/pimmo-fly.lzs \
  share/metainfo/org.morutemorute2.morutemorute2.metainfo.xml share/man/man6/morutemorute2.6.gz \
  share/doc/morutemorute2/copyright share/doc/morutemorute2/changelog.gz; do
  [ -e "$usr/$f" ] || fail "the package has no $f"
done
for dir in DATA MUSIC; do
  built="$(cd "$build/$dir" && ls | sort)"
  packed="$(cd "$usr/share/games/morutemorute2/$dir" && ls | sort)"
  [ "$built" = "$packed" ] || fail "the package's $dir differs from the build's"
done
[ -x "$usr/games/morutemorute2" ] || fail "the launcher cannot be run"

e2e_start_x 640x480
export SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"

# Starts LAUNCHER from the folder FROM, waits for the title, presses Escape: exit code 0.
title_and_escape() {
  local launcher="$1" from="$2"
  spawn bash -c 'cd "$1" && exec "$2"' run "$from" "$launcher" >"$work/game.out" 2>"$work/game.err"
  local pid=$spawned
  e2e_find_window "$pid"
  bright() {
    import -window "$window" "$work/shot.png" 2>/dev/null &&
      awk -v b="$(convert "$work/shot.png" -format '%[fx:maxima]' info: 2>/dev/null)" 'BEGIN { exit !(b > 0.5) }'
  }
  wait_for 300 bright || fail "$launcher: the title never showed"
  xdotool windowfocus --sync "$window" 2>/dev/null && xdotool key Escape Escape  # it asks first
  ended() { ! kill -0 "$pid" 2>/dev/null; }
  wait_for 300 ended || fail "$launcher: still running 30 s after Escape"
  wait "$pid"
  local code=$?
  [ "$code" -eq 0 ] || fail "$launcher: exit code $code"
  if grep -q "File open Error" "$work/game.out"; then fail "$launcher: the title music was not found"; fi
}

title_and_escape "$usr/games/morutemorute2" /
mkdir -p "$work/elsewhere"
mv "$work/tree" "$work/moved"
ln -s "$work/moved/usr/games/morutemorute2" "$work/elsewhere/mm2"
title_and_escape "$work/elsewhere/mm2" "$work/elsewhere"
echo "e2e package: passed ($(basename "$deb"))"
