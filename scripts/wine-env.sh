# Sourced by the test scripts: a Wine prefix of the build's own, initialised once, with a
# wineserver kept running for the whole test run.
# Usage: source scripts/wine-env.sh BUILD_DIR
export WINEPREFIX="$1/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init >/dev/null 2>&1 || true
fi
wineserver -p >/dev/null 2>&1 || true
