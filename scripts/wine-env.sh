# Sourced by the test scripts: the Wine prefixes of a build, each with a wineserver kept running
# for the whole test run.
# Usage: source scripts/wine-env.sh BUILD_DIR [COUNT]
# BUILD_DIR/wineprefix is made first; for the Windows tests to run side by side (one test per
# prefix, each with its own registry), COUNT - 1 more (BUILD_DIR/wineprefix-1 ...) are copies of
# it whose Windows folder is hard-linked. COUNT defaults to the build's DRAVO_WINE_PREFIXES.
# Sets WINEPREFIX (the first prefix), DRAVO_WINE (the loader) and DRAVO_WINESERVER;
# dravo_wine_stop ends the processes of every prefix of the build.
#
# Debian's wine64 package puts its loader in /usr/lib/wine only; the `wine` package adds the
# launchers on the PATH. Either is enough here.
DRAVO_WINE=/usr/lib/wine/wine64
[ -x "$DRAVO_WINE" ] || DRAVO_WINE=$(command -v wine64 || command -v wine)
DRAVO_WINESERVER=/usr/lib/wine/wineserver64
[ -x "$DRAVO_WINESERVER" ] || DRAVO_WINESERVER=$(command -v wineserver)
export DRAVO_WINE DRAVO_WINESERVER
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINELOADER="$DRAVO_WINE"
export WINESERVER="$DRAVO_WINESERVER"
DRAVO_WINE_BUILD="$1"
export WINEPREFIX="$DRAVO_WINE_BUILD/wineprefix"

dravo_wine_prefixes() {
  echo "$DRAVO_WINE_BUILD/wineprefix"
  local p
  for p in "$DRAVO_WINE_BUILD"/wineprefix-*; do
    [ -f "$p/system.reg" ] && echo "$p"
  done
  return 0
}

dravo_wine_stop() {
  local p
  while read -r p; do
    WINEPREFIX="$p" "$DRAVO_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  done < <(dravo_wine_prefixes)
}

dravo_wine_pool() {
  local count=${1:-} id copy
  [ -n "$count" ] || count=$(cat "$DRAVO_WINE_BUILD/wine-prefix-count" 2>/dev/null || echo 1)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$DRAVO_WINE" wineboot --init </dev/null >/dev/null 2>&1 || true
  fi
  for ((id = 1; id < count; id++)); do
    copy="$DRAVO_WINE_BUILD/wineprefix-$id"
    [ -f "$copy/system.reg" ] && continue
    # The copy is taken of a prefix at rest: its registry written out, no server running.
    "$DRAVO_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
    "$DRAVO_WINESERVER" -w </dev/null >/dev/null 2>&1 || true
    rm -rf "$copy.new"
    mkdir -p "$copy.new/drive_c"
    # The Windows folder (nearly all of the prefix) is only read by the tests: shared by hard
    # links. The registry and everything else that Wine or a test writes is a copy of its own.
    cp -al "$WINEPREFIX/drive_c/windows" "$copy.new/drive_c/"
    (cd "$WINEPREFIX" && find . -mindepth 1 -maxdepth 1 ! -name drive_c -print0 |
       xargs -0 -r cp -a -t "$copy.new")
    (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 -maxdepth 1 ! -name windows -print0 |
       xargs -0 -r cp -a -t "$copy.new/drive_c")
    rm -f "$copy.new/wineserver"
    mv "$copy.new" "$copy"
  done
  # Wine's own services start with the first program of a session and inherit its output: start
  # them here, away from CTest, which would otherwise wait for their end to collect a test's
  # output.
  local p
  while read -r p; do
    (WINEPREFIX="$p" "$DRAVO_WINESERVER" -p </dev/null >/dev/null 2>&1 || true
     WINEPREFIX="$p" "$DRAVO_WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true) &
  done < <(dravo_wine_prefixes)
  wait
}
dravo_wine_pool "${2:-}"
