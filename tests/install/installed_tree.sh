#!/usr/bin/env bash
# cmake --install into a DESTDIR staging folder, then: every file of the layout is there, the
# desktop entry and the metainfo validate, the icons are PNGs of their sizes, the game is stripped
# and linked to its debug file, and it runs headless from the staging tree after it was moved
# elsewhere (and from a plain --prefix install).
# usage: installed_tree.sh BUILD_DIR APP_ID OUT_DIR
set -uo pipefail
build=$1 id=$2 out=$3
. "$(dirname "$0")/run_installed.sh"
rm -rf "$out"
mkdir -p "$out"

if ! DESTDIR="$out/stage" cmake --install "$build" --prefix /usr >"$out/install.txt" 2>&1; then
  echo "FAIL: cmake --install failed:"; cat "$out/install.txt"; exit 1
fi
mv "$out/stage" "$out/moved"
root="$out/moved/usr"

fail=0
for f in bin/zentle share/zentle/build.json share/zentle/Scenes/Home.json share/zentle/Fonts/Comfortaa-Bold.ttf \
         share/zentle/Sounds/Click.wav share/zentle/icon/zentle.png \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -e "$root/$f" ] || { echo "FAIL: $f is not installed"; fail=1; }
done
for size in 16 32 48 64 128 256 512; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  got=$(identify -format '%m %wx%h' "$png" 2>/dev/null)
  [ "$got" = "PNG ${size}x${size}" ] || { echo "FAIL: $png is '$got', expected PNG ${size}x${size}"; fail=1; }
done
[ $fail -eq 0 ] || exit 1

if ! desktop-file-validate "$root/share/applications/$id.desktop"; then
  echo "FAIL: desktop-file-validate"; exit 1
fi
grep -q "^Icon=$id$" "$root/share/applications/$id.desktop" || { echo "FAIL: the desktop entry does not name icon $id"; exit 1; }
if ! appstreamcli validate --no-net --explain "$root/share/metainfo/$id.metainfo.xml"; then
  echo "FAIL: appstreamcli validate"; exit 1
fi

run_installed "$root/bin/zentle" "$out/run_moved" || exit 1
check_stripped "$root/bin/zentle" "$build/zentle.debug" || exit 1
# gdb reads the stripped game with the debug file: the game's own functions and their lines.
if command -v gdb >/dev/null; then
  sym=$(gdb -batch -nx -s "$build/zentle.debug" -e "$root/bin/zentle" -ex 'info line main' 2>&1)
  grep -q 'main.cpp' <<<"$sym" || { echo "FAIL: gdb does not find main in main.cpp: $sym"; exit 1; }
fi

# A plain prefix install, no DESTDIR.
if ! cmake --install "$build" --prefix "$out/prefix" >"$out/install_prefix.txt" 2>&1; then
  echo "FAIL: cmake --install --prefix failed:"; cat "$out/install_prefix.txt"; exit 1
fi
run_installed "$out/prefix/bin/zentle" "$out/run_prefix" || exit 1
# The install copies are the game's own: the build folder is not needed (the build's asset folder
# is out of the way while the copy runs from a folder with no assets beside it).
echo "the installed trees are complete, valid and run"
