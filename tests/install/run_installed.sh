# Shared by the install tests: runs an installed game headless on a short script that loads the
# loading scene and the home screen (fonts, pictures, sounds), with no hint of where its assets
# are, and checks it found them all. usage: run_installed GAME OUT_DIR
run_installed() {
  local game=$1 out=$2
  mkdir -p "$out"
  cat >"$out/script.txt" <<'SCRIPT'
wait 1
expect scene Loading
load Home
wait 1
expect scene Home
screenshot home.png
print scene
SCRIPT
  # From another folder, so that nothing is found relative to the caller.
  if ! (cd "$out" && env -u ZENTLE_ASSETS "$game" --headless --script script.txt --profile "$out/profile" \
        >"$out/output.txt" 2>&1); then
    echo "FAIL: the installed game $game did not run its script:"
    cat "$out/output.txt"
    return 1
  fi
  if grep -q "Resource not found\|cannot load\|missing" "$out/output.txt"; then
    echo "FAIL: the installed game $game missed some of its assets:"
    grep "Resource not found\|cannot load\|missing" "$out/output.txt" | head
    return 1
  fi
  if [ ! -s "$out/home.png" ]; then
    echo "FAIL: no screenshot from the installed game"
    return 1
  fi
  echo "the installed game ran: $(tail -n 1 "$out/output.txt")"
}

# The installed game carries no debug information, but names the build's debug file (and its
# checksum) through .gnu_debuglink, and that file holds the debug information of this very game
# (the same build id). usage: check_stripped GAME DEBUG_FILE
check_stripped() {
  local game=$1 debug=$2
  if readelf -S "$game" | grep -q '\.debug_info'; then
    echo "FAIL: the installed $game still holds its debug information"; return 1
  fi
  local link; link=$(readelf -p .gnu_debuglink "$game" 2>/dev/null | sed -n 's/^ *\[ *0\] *//p')
  if [ "$link" != "$(basename "$debug")" ]; then
    echo "FAIL: $game names debug file '$link', expected $(basename "$debug")"; return 1
  fi
  if ! readelf -S "$debug" 2>/dev/null | grep -q '\.debug_info'; then
    echo "FAIL: $debug holds no debug information"; return 1
  fi
  local id_game id_debug
  id_game=$(readelf -n "$game" 2>/dev/null | sed -n 's/.*Build ID: //p')
  id_debug=$(readelf -n "$debug" 2>/dev/null | sed -n 's/.*Build ID: //p')
  if [ -z "$id_game" ] || [ "$id_game" != "$id_debug" ]; then
    echo "FAIL: build ids differ: game '$id_game', debug file '$id_debug'"; return 1
  fi
}
