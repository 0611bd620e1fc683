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
