# What the library caches share (scripts/windows-deps, scripts/web-deps, scripts/linux-deps): Debian
# source packages downloaded once per version, one run at a time per cache, an entry named after
# what went into it, and each library configured, built and installed into that entry with CMake.
# Sourced by those scripts, which set before calling:
#   deps_name       the script's name, for its log lines
#   cache           the cache folder
#   deps_toolchain  the CMake toolchain file of the target (empty: the machine's own compiler)
#   jobs            parallel build jobs
# and, once the entry is chosen, prefix (the entry) and work (its scratch folder).

log() { echo "$deps_name: $*" >&2; }
as_root() { if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi; }

# One run at a time per cache; what an interrupted run left half-built goes.
deps_lock_cache() {
  mkdir -p "$cache"
  exec 9>"$cache/.lock"
  flock 9
  local stale
  for stale in "$cache"/work-* "$cache"/full-* "$cache"/headers-*; do
    if [ -d "$stale" ] && [ ! -f "$stale/.complete" ]; then rm -rf "$stale"; fi
  done
}

# ---- Debian source packages: deb-src for the machine's Debian archives, if it is not there yet ----
# Only entries that name a Debian archive get it; other archives are left as they are.
enable_deb_src() {
  local changed=0 f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: "Types: deb" becomes "Types: deb deb-src" where the URIs are Debian's.
    if awk 'BEGIN{RS=""} /URIs:[^\n]*debian\.org/ && /Types:[ \t]*deb[ \t]*(\n|$)/ {found=1} END{exit !found}' "$f"; then
      # The copy goes where apt does not read (it would warn about every file in its folder).
      local kept="/var/backups/$(basename "$f").before-deb-src"
      as_root cp "$f" "$kept"
      awk 'BEGIN{RS=""; ORS="\n\n"}
           /URIs:[^\n]*debian\.org/ {sub(/Types:[ \t]*deb[ \t]*(\n|$)/, "Types: deb deb-src\n")} {print}' \
        "$kept" | as_root tee "$f" >/dev/null
      log "enabled deb-src in $f (the file as it was: $kept)"
      changed=1
    fi
  done
  f=/etc/apt/sources.list
  if [ -f "$f" ] && grep -Eq '^deb [^#]*debian\.org' "$f"; then
    local line
    while IFS= read -r line; do
      if ! grep -Fxq "deb-src ${line#deb }" "$f"; then
        echo "deb-src ${line#deb }" | as_root tee -a "$f" >/dev/null
        log "added to $f: deb-src ${line#deb }"
        changed=1
      fi
    done < <(grep -E '^deb [^#]*debian\.org' "$f")
  fi
  if [ "$changed" -eq 1 ]; then as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq; fi
}

# Every version of a source package that the archives list, newest first.
source_versions() { apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -Vr | uniq; }

# Makes Debian's source packages reachable: deb-src enabled, the package lists read.
deps_need_sources() {
  if [ -z "$(source_versions libsdl2)" ]; then
    enable_deb_src
    if [ -z "$(source_versions libsdl2)" ]; then
      as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    fi
  fi
}

# Downloads a source package once per version into $cache/sources and prints its folder: the newest
# version already there or downloadable (an archive may list a version whose files it lacks), or
# only the version given as $2.
download() {
  local pkg="$1" only="${2:-}" ver dir
  while IFS= read -r ver; do
    dir="$cache/sources/${pkg}_${ver#*:}"
    if [ -f "$dir/.complete" ]; then echo "$dir"; return 0; fi
    rm -rf "$dir"
    mkdir -p "$dir"
    # A missing detached signature (.asc) is not fatal: dpkg-source finds out what else is missing.
    (cd "$dir" && apt-get source --download-only -qq "$pkg=$ver" >"$cache/sources/$pkg.download.log" 2>&1) || true
    if ls "$dir"/*.dsc >/dev/null 2>&1 && (cd "$dir" && dpkg-source --no-check -x ./*.dsc "$cache/sources/check-$pkg" >/dev/null 2>&1); then
      rm -rf "$cache/sources/check-$pkg"
      touch "$dir/.complete"
      echo "$dir"
      return 0
    fi
    if [ -n "$only" ]; then log "$pkg $ver: not downloadable"; else log "$pkg $ver: not downloadable, trying an older version"; fi
    rm -rf "$dir"
  done < <(if [ -n "$only" ]; then echo "$only"; else source_versions "$pkg"; fi)
  log "no source package $pkg${only:+ $only} could be downloaded: is deb-src enabled for the Debian archive?"
  return 1
}

# deps_download_all PACKAGE[=VERSION]...: every package's source folder (of that version alone when
# one is given) into source_dir[PACKAGE], and its folder's name (package and version) as a line of
# key_text.
declare -A source_dir
deps_download_all() {
  local p ver
  for p in "$@"; do
    ver=""
    if [[ "$p" == *=* ]]; then ver="${p#*=}"; p="${p%%=*}"; fi
    source_dir[$p]="$(download "$p" "$ver")"
    key_text+=$'\n'"$(basename "${source_dir[$p]}")"
  done
}

# Unpacks a downloaded source package into the work folder, keeps its copyright file (the licences
# that travel with the libraries) and prints its folder.
fetch() {
  rm -rf "$work/$1"
  mkdir -p "$work/$1" "$prefix/licenses"
  dpkg-source --no-check -x "${source_dir[$1]}"/*.dsc "$work/$1/src" >/dev/null
  cp "$work/$1/src/debian/copyright" "$prefix/licenses/$1.txt"
  echo "$work/$1/src"
}

# cmake_lib NAME SOURCE_DIR [CMAKE OPTIONS...]: configure, build and install into the prefix.
cmake_lib() {
  local name="$1" src="$2"
  shift 2
  log "$name"
  cmake -S "$src" -B "$work/$name/build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$deps_toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-}" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-}" \
    "$@" >"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/$name/build" -j"$jobs" >>"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --install "$work/$name/build" >>"$work/$name.log" 2>&1 || { tail -n 40 "$work/$name.log" >&2; exit 1; }
}

# The entry is complete: its scratch folder goes, and older entries of the same kind with it (only
# the newest of each kind is kept).
deps_finish() {
  local kind="$1" old
  rm -rf "$work"
  touch "$prefix/.complete"
  for old in "$cache/$kind"-*; do
    if [ "$old" != "$prefix" ]; then rm -rf "$old"; fi
  done
}
