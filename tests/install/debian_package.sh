#!/usr/bin/env bash
# The Debian package of this build (as scripts/package makes it, here from the test's build):
# its contents list the game, the assets, the desktop entry, the icons and the metainfo; its
# dependencies come from the linked libraries; the game runs from the unpacked package.
# usage: debian_package.sh BUILD_DIR APP_ID OUT_DIR
set -uo pipefail
build=$1 id=$2 out=$3
. "$(dirname "$0")/run_installed.sh"
rm -rf "$out"
mkdir -p "$out"

# Not compressed here: the test is about what the package holds, and squeezing it costs time.
if ! cpack --config "$build/CPackConfig.cmake" -B "$out" -D CPACK_DEBIAN_COMPRESSION_TYPE=none \
    >"$out/cpack.txt" 2>&1; then
  echo "FAIL: cpack failed:"; cat "$out/cpack.txt"; exit 1
fi
shopt -s nullglob
debs=("$out"/zentle_*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "FAIL: expected one zentle_*.deb in $out, found ${#debs[@]}:"; ls "$out"; exit 1
fi
deb=${debs[0]}
dpkg-deb --contents "$deb" >"$out/contents.txt"
awk '{print $6}' "$out/contents.txt" >"$out/paths.txt"
fail=0
for f in ./usr/bin/zentle ./usr/share/zentle/build.json ./usr/share/zentle/Scenes/Home.json \
         ./usr/share/zentle/Sounds/BG.ogg ./usr/share/zentle/Sounds/Click.wav ./usr/share/zentle/Fonts/Comfortaa-Regular.ttf \
         "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
         "./usr/share/icons/hicolor/48x48/apps/$id.png" "./usr/share/icons/hicolor/256x256/apps/$id.png" \
         "./usr/share/icons/hicolor/scalable/apps/$id.svg"; do
  grep -qxF -- "$f" "$out/paths.txt" || { echo "FAIL: the package does not hold $f"; fail=1; }
done
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-image libsdl2-mixer libsdl2-ttf libbox2d libc6 libstdc++6; do
  [[ "$depends" == *"$lib"* ]] || { echo "FAIL: the package does not depend on $lib"; fail=1; }
done
[ "$(dpkg-deb --field "$deb" Package)" = zentle ] || { echo "FAIL: package name"; fail=1; }
[ $fail -eq 0 ] || exit 1

dpkg-deb -x "$deb" "$out/unpacked"
run_installed "$out/unpacked/usr/bin/zentle" "$out/run" || exit 1
check_stripped "$out/unpacked/usr/bin/zentle" "$build/zentle.debug" || exit 1
echo "the package $(basename "$deb") is complete"
