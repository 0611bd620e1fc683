#!/usr/bin/env bash
# The window shows what a headless run renders: the same static scene is shot once offscreen
# (--headless, software renderer) and once from a real window under Xvfb (the window's renderer,
# usually OpenGL), and the two pictures must agree.
#
# usage: matches_headless.sh ZENTLE ASSET_DIR OUT_DIR
# Both pictures (headless.png, window.png) and the difference mask stay in OUT_DIR.
# Exit 77 (skipped) only when the X tools are not installed.
set -uo pipefail

zentle=$1 assets=$2 out=$3
width=540 height=960

for tool in xvfb-run xwd convert compare; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/setup installs xvfb, x11-apps and imagemagick)"
    exit 77
  fi
done

rm -rf "$out"
mkdir -p "$out"
export ZENTLE_ASSETS=$assets

# --- Headless: the frame after half a second of the scene.
printf 'wait 0.5\nscreenshot %s\n' "$out/headless.png" >"$out/script.txt"
if ! "$zentle" --headless --scene Static --size ${width}x${height} --script "$out/script.txt" \
    --profile "$out/headless_profile" >"$out/headless_output.txt" 2>&1; then
  echo "FAIL: the headless run failed:"
  cat "$out/headless_output.txt"
  exit 1
fi

# --- Window: one small script runs inside the X server that xvfb-run picks, so the capture sees
# that display. The game gets SIGTERM at the end and must close cleanly.
cat >"$out/capture.sh" <<'EOF'
#!/usr/bin/env bash
zentle=$1 out=$2 size=$3
"$zentle" --scene Static --size "$size" --profile "$out/window_profile" >"$out/window_output.txt" 2>&1 &
pid=$!
# The window is up once the log names its renderer (a busy machine may take a while); then a
# few frames more, so the one on screen is past the first half second, as the headless shot is.
for _ in $(seq 100); do
  grep -q "^Window: renderer" "$out/window_profile/log.txt" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "the game closed before the capture (exit code $?)"
  exit 1
fi
if ! grep -q "^Window: renderer" "$out/window_profile/log.txt" 2>/dev/null; then
  echo "the game did not open its window in 20 s"
  kill -TERM "$pid"
  exit 1
fi
xwd -root -silent -display "$DISPLAY" | convert xwd:- "$out/window.png"
captured=$?
kill -TERM "$pid"
wait "$pid"
status=$?
if [ "$captured" -ne 0 ]; then
  echo "the screen capture failed"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "the game did not close cleanly on SIGTERM (exit code $status)"
  exit 1
fi
EOF
chmod +x "$out/capture.sh"
if ! xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$out/capture.sh" "$zentle" "$out" ${width}x${height} \
    >"$out/capture_output.txt" 2>&1; then
  echo "FAIL: the window run failed:"
  cat "$out/capture_output.txt"
  echo "--- the game's output:"
  tail -n 20 "$out/window_output.txt" 2>/dev/null
  exit 1
fi

size=$(identify -format '%wx%h' "$out/window.png" 2>/dev/null)
if [ "$size" != "${width}x${height}" ]; then
  echo "FAIL: the screen capture is '$size', expected ${width}x${height}: $out/window.png"
  exit 1
fi

# --- Compare. The two renderers place a slanted edge or sample a scaled texture a little
# differently, so single-pixel seams along edges differ; a real fault (a missing or moved
# element, a wrong colour, a flip, a different letterbox) differs over areas. A pixel counts when
# it is more than 8% off; after an erosion by one pixel only the area differences remain.
convert "$out/headless.png" -alpha off "$out/headless_rgb.png"
compare -fuzz 8% "$out/headless_rgb.png" "$out/window.png" -compose src \
  -highlight-color white -lowlight-color black "$out/difference.png" 2>/dev/null
differing=$(compare -metric AE -fuzz 8% "$out/headless_rgb.png" "$out/window.png" null: 2>&1)
area=$(convert "$out/difference.png" -colorspace gray -morphology Erode Square:1 -format '%[fx:round(mean*w*h)]' info:)
total=$((width * height))
max_area=$((total / 1000))  # 0.1% of the picture
max_differing=$((total * 3 / 100))  # 3%: edges alone stay far below
echo "pixels more than 8% off: $differing of $total (at most $max_differing); off over an area: $area (at most $max_area)"
if ! [[ "$differing" =~ ^[0-9]+$ && "$area" =~ ^[0-9]+$ ]]; then
  echo "FAIL: the comparison did not give pixel counts (differing='$differing', area='$area')"
  exit 1
fi
if [ "$area" -gt "$max_area" ] || [ "$differing" -gt "$max_differing" ]; then
  echo "FAIL: the window does not show what the headless run renders."
  echo "  headless: $out/headless.png"
  echo "  window:   $out/window.png"
  echo "  differing pixels in white: $out/difference.png"
  exit 1
fi
echo "the window matches the headless picture"
