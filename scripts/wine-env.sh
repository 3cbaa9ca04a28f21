# Sourced by the test scripts: a Wine prefix of the build's own, with a wineserver kept running
# for the whole test run.
# Usage: source scripts/wine-env.sh BUILD_DIR
# Sets WINEPREFIX and DRAVO_WINE (the loader) and DRAVO_WINESERVER; `"$DRAVO_WINESERVER" -k`
# ends the prefix's processes.
#
# Debian's wine64 package puts its loader in /usr/lib/wine only; the `wine` package adds the
# launchers on the PATH. Either is enough here.
DRAVO_WINE=/usr/lib/wine/wine64
[ -x "$DRAVO_WINE" ] || DRAVO_WINE=$(command -v wine64 || command -v wine)
DRAVO_WINESERVER=/usr/lib/wine/wineserver64
[ -x "$DRAVO_WINESERVER" ] || DRAVO_WINESERVER=$(command -v wineserver)
export DRAVO_WINE DRAVO_WINESERVER
export WINEPREFIX="$1/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINELOADER="$DRAVO_WINE"
export WINESERVER="$DRAVO_WINESERVER"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$DRAVO_WINE" wineboot --init </dev/null >/dev/null 2>&1 || true
fi
"$DRAVO_WINESERVER" -p </dev/null >/dev/null 2>&1 || true
# Wine's own services start with the first program of a session and inherit its output: start
# them here, away from CTest, which would otherwise wait for their end to collect a test's output.
"$DRAVO_WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
