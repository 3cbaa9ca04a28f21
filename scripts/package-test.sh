#!/usr/bin/env bash
# Builds the packages and installs them as a user would: the Debian package on this machine
# (then removes it again), the Windows ZIP in a Wine prefix through its install script.
# Usage: scripts/package-test.sh [WINDOWS_BUILD_DIR]   (default build-win, already built)
# Needs root (or sudo) for dpkg. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
((jobs <= 6)) || jobs=6
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== Debian package"
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DDRAVO_TESTS=OFF \
  -DDRAVO_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX=/opt/velmora -DDRAVO_SYSTEM_LINKS=ON >/dev/null
cmake --build build-pkg -j "$jobs" >/dev/null
(cd build-pkg && cpack -G DEB >/dev/null)
deb=$(ls build-pkg/dravo_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in $(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/ //g'); do
  case $dep in libc6 | libgcc-s1 | libstdc++6) ;; *) fail "unexpected dependency $dep" ;; esac
done
$sudo dpkg -i "$deb" >/dev/null
[ "$(readlink -f /usr/bin/dravo)" = /opt/velmora/bin/dravo ] || fail "/usr/bin/dravo does not lead to /opt/velmora"
[ "$(stat -c %a /opt/velmora/run)" = 750 ] || fail "/opt/velmora/run is not 0750"
dravo showversion | grep -q "CLI Version:" || fail "dravo showversion"
/opt/velmora/bin/dravo-emu init "$work/emulated" >/dev/null
out=$(VELMORA_HOME="$work/emulated" dravo show "ctlr'*'")
grep -q "Properties for Controller 0" <<<"$out" || fail "dravo show ctlr'*' through the package: $out"
grep -q "Return Code: 0x0000: Success." <<<"$out" || fail "dravo show ctlr'*' did not succeed: $out"
MANWIDTH=80 man --warnings dravo 2>&1 >/dev/null | (! grep .) || fail "man dravo warns"
$sudo dpkg --purge dravo >/dev/null
[ ! -e /usr/bin/dravo ] && [ ! -e /opt/velmora ] || fail "dpkg --purge left /opt/velmora or /usr/bin/dravo behind"
echo "ok"

echo "== Windows ZIP"
win=${1:-build-win}
(cd "$win" && cpack -G ZIP >/dev/null)
zip=$(ls "$win"/dravo-*-win64.zip)
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work"
install=$(ls -d "$work"/dravo-*-win64)
source scripts/wine-env.sh "$root/$win"
winpath() { echo "Z:${1//\//\\}"; }
"$DRAVO_WINE" cmd /c "$(winpath "$install/install.cmd")" </dev/null | tr -d '\r'
"$DRAVO_WINE" "$install/bin/dravo-emu.exe" init "$(winpath "$install")" >/dev/null </dev/null
out=$("$DRAVO_WINE" "$install/bin/dravo.exe" show "ctlr'*'" </dev/null | tr -d '\r')
grep -q "Properties for Controller 0" <<<"$out" || fail "dravo.exe through the registry: $out"
"$DRAVO_WINE" cmd /c "$(winpath "$install/uninstall.cmd")" </dev/null
if "$DRAVO_WINE" reg query 'HKLM\SOFTWARE\Zentrovy' /v Velmora >/dev/null 2>&1 </dev/null; then
  fail "uninstall.cmd left the registry value"
fi
echo "ok"
