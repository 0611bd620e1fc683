#!/usr/bin/env bash
# The window's manners under a window manager (openbox) on Xvfb, with real X events:
#   title_icon        the title is the game's name, the icon is ours and shows in the frame
#   fullscreen        F11 and Alt+Enter switch desktop fullscreen (letterboxed) and back
#   remembered_place  the window opens where and as large as it was closed; --size decides;
#                     a place off the screens or too large is fitted back
#   pause             minimised or out of focus, no frame advances; it resumes on return
#   lost_window       destroyed under the game, or its display connection killed: the game ends
#                     with a clear log line, the profile intact, no X error dump
# usage: window_manners.sh CHECK ZENTLE OUT_DIR   (runs its X part inside xvfb-run itself)
set -uo pipefail
check=$1 zentle=$2 out=$3
screen_w=1280 screen_h=1024
if [ "${IN_XVFB:-}" != 1 ]; then
  rm -rf "$out"; mkdir -p "$out"
  # Each check looks for a free display from its own number up, so that checks started together
  # do not race for the same one.
  case "$check" in title_icon) n=120 ;; fullscreen) n=130 ;; remembered_place) n=140 ;; pause) n=150 ;; *) n=160 ;; esac
  IN_XVFB=1 exec xvfb-run -a -n "$n" -s "-screen 0 ${screen_w}x${screen_h}x24" bash "$0" "$@"
fi
. "$(dirname "$0")/x_session.sh"
fail() { echo "FAIL: $*"; exit 1; }
start_wm || exit 1
profile="$out/profile"

# Waits (up to 5 s) until the window's client area is W H.
wait_size() {
  for _ in $(seq 50); do
    read -r _ _ w h <<<"$(geometry)"
    [ "$w $h" = "$1 $2" ] && return 0
    sleep 0.1
  done
  return 1
}

case "$check" in
title_icon)
  start_game "$profile" --size 540x960 || exit 1
  xprop -id "$win" WM_NAME _NET_WM_NAME _NET_WM_ICON >"$out/xprop.txt"
  grep -qx 'WM_NAME(STRING) = "Zentle"' "$out/xprop.txt" || { cat "$out/xprop.txt" | head -3; fail "WM_NAME is not \"Zentle\""; }
  grep -qx '_NET_WM_NAME(UTF8_STRING) = "Zentle"' "$out/xprop.txt" || fail "_NET_WM_NAME is not \"Zentle\""
  # Its class is the application id, which the desktop entry names as StartupWMClass.
  class=$(xprop -id "$win" WM_CLASS)
  [ "$class" = "WM_CLASS(STRING) = \"$ZENTLE_APP_ID\", \"$ZENTLE_APP_ID\"" ] || fail "WM_CLASS is '$class', expected $ZENTLE_APP_ID"
  # The icon property holds our picture: 256 x 256, and its tile's lavender (0xffa68cff) in it.
  xprop -id "$win" -notype 32c _NET_WM_ICON | tr -d ' ' | tr ',=' '\n\n' >"$out/icon_words.txt"
  [ "$(sed -n 2,3p "$out/icon_words.txt" | tr '\n' ' ')" = "256 256 " ] || fail "the window icon is not 256x256: $(sed -n 2,3p "$out/icon_words.txt" | tr '\n' ' ')"
  grep -q '^4289105151$' "$out/icon_words.txt" || fail "the window icon does not hold the icon's lavender"
  # The frame shows it: the title bar, above the client area, holds the icon's coral and sunny.
  # The window manager draws the frame on its own time: on a busy machine, look again for a while.
  for attempt in $(seq 20); do
    read -r x y w h <<<"$(geometry)"
    xwd -root -silent | convert xwd:- "$out/screen.png"
    convert "$out/screen.png" -crop "${w}x$((y > 40 ? 40 : y))+${x}+$((y > 40 ? y - 40 : 0))" +repage "$out/title_bar.png"
    missing=""
    for colour in "#FF7A7A" "#FFC94D"; do
      n=$(convert "$out/title_bar.png" -alpha off -fuzz 12% -fill black +opaque "$colour" -fill white -opaque "$colour" \
          -format '%[fx:round(mean*w*h)]' info:)
      echo "title bar pixels near $colour: $n (look $attempt)"
      [ "$n" -gt 0 ] || missing="$colour"
    done
    [ -z "$missing" ] && break
    sleep 0.25
  done
  [ -z "$missing" ] || fail "the title bar shows no $missing of the icon: $out/title_bar.png"
  stop_game
  [ "$game_status" -eq 0 ] || fail "the game did not close cleanly ($game_status)"
  echo "title Zentle, our icon in the frame: $out/title_bar.png"
  ;;

fullscreen)
  start_game "$profile" --size 540x960 || exit 1
  xdotool windowactivate --sync "$win" 2>/dev/null; sleep 0.3
  for keys in F11 alt+Return; do
    xdotool key --window "$win" "$keys"
    wait_size $screen_w $screen_h || fail "$keys: the window is $(geometry), not fullscreen ${screen_w}x${screen_h}"
    sleep 0.8
    xwd -root -silent | convert xwd:- "$out/fullscreen_${keys}.png"
    # Letterboxed: the portrait canvas in the middle (1024 * 9/16 = 576 wide), bars at the sides.
    side=$(convert "$out/fullscreen_${keys}.png" -crop 300x1024+0+0 -format '%[fx:standard_deviation]' info:)
    middle=$(convert "$out/fullscreen_${keys}.png" -crop 500x1024+390+0 -format '%[fx:standard_deviation]' info:)
    echo "$keys: fullscreen; spread of colour at the side $side, in the middle $middle"
    awk -v s="$side" -v m="$middle" 'BEGIN{exit !(s < 0.01 && m > 0.05)}' || fail "$keys: not letterboxed (side $side, middle $middle)"
    xdotool key --window "$win" "$keys"
    wait_size 540 960 || fail "$keys again: the window is $(geometry), not back to 540x960"
    sleep 0.5
  done
  grep -c "^Window: fullscreen" "$profile/log.txt" | grep -qx 2 || fail "the log does not tell two switches to fullscreen"
  # Closed in fullscreen, it opens in fullscreen.
  xdotool key --window "$win" F11
  wait_size $screen_w $screen_h || fail "F11: not fullscreen"
  stop_game
  grep -q '"fullscreen": true' "$profile/window.json" || fail "window.json does not keep fullscreen: $(cat "$profile/window.json")"
  start_game "$profile" || exit 1
  wait_size $screen_w $screen_h || fail "closed in fullscreen, it opened at $(geometry)"
  stop_game
  echo "F11 and Alt+Enter switch fullscreen and back; it reopens as it was closed"
  ;;

remembered_place)
  start_game "$profile" || exit 1
  read -r _ _ w h <<<"$(geometry)"
  [ "$w $h" = "540 960" ] || fail "a fresh profile opened at ${w}x$h, not 540x960"
  xdotool windowsize --sync "$win" 450 800; xdotool windowmove --sync "$win" 300 120; sleep 0.6
  read -r x1 y1 w1 h1 <<<"$(geometry)"
  echo "moved and sized to: $x1 $y1 ${w1}x$h1"
  stop_game
  [ "$game_status" -eq 0 ] || fail "the game did not close cleanly"
  cp "$profile/window.json" "$out/window_after_first.json"
  start_game "$profile" || exit 1
  read -r x2 y2 w2 h2 <<<"$(geometry)"
  echo "opened again at: $x2 $y2 ${w2}x$h2"
  [ "$w2 $h2" = "$w1 $h1" ] || fail "it opened at ${w2}x$h2, not the ${w1}x$h1 it was closed at"
  [ "${x2#-}" -ge $((x1 - 2)) ] && [ "$x2" -le $((x1 + 2)) ] && [ "$y2" -ge $((y1 - 2)) ] && [ "$y2" -le $((y1 + 2)) ] ||
    fail "it opened at $x2,$y2, not the $x1,$y1 it was closed at"
  stop_game
  # --size still decides.
  start_game "$profile" --size 300x500 || exit 1
  read -r _ _ w h <<<"$(geometry)"
  [ "$w $h" = "300 500" ] || fail "--size 300x500 opened at ${w}x$h"
  stop_game
  # A place from a bigger desktop, now gone: fitted into this screen.
  printf '{ "x": 4000, "y": 3000, "width": 2000, "height": 3000, "fullscreen": false }\n' >"$profile/window.json"
  start_game "$profile" || exit 1
  read -r x y w h <<<"$(geometry)"
  echo "from a place off the screen: $x $y ${w}x$h"
  [ "$w" -le $screen_w ] && [ "$h" -le $screen_h ] || fail "it opened ${w}x$h, larger than the ${screen_w}x$screen_h screen"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le $screen_w ] && [ $((y + h)) -le $((screen_h + 40)) ] ||
    fail "it opened at $x,$y ${w}x$h, off the screen"
  stop_game
  # A broken file: the default place and a log line naming the file.
  echo '{ "x": "left" }' >"$profile/window.json"
  start_game "$profile" || exit 1
  read -r _ _ w h <<<"$(geometry)"
  [ "$w $h" = "540 960" ] || fail "with a broken window.json it opened at ${w}x$h"
  grep -q "window.json: field \"x\": expected a whole number" "$profile/log.txt" || fail "no log line about the broken window.json"
  stop_game
  echo "the window opens where it was closed, --size decides, and it always fits the screen"
  ;;

pause)
  # SDL's dummy audio device, so that the game has sound to pause on a machine without any.
  SDL_AUDIODRIVER=dummy start_game "$profile" --size 540x960 || exit 1
  sleep 1
  xdotool windowminimize --sync "$win"; sleep 3
  xdotool windowactivate "$win" 2>/dev/null || xdotool windowmap "$win"; sleep 1
  xeyes -geometry 200x200+1000+700 &
  eyes=$!
  sleep 1
  other=
  for _ in $(seq 50); do
    other=$(xdotool search --classname xeyes 2>/dev/null | head -n 1)
    [ -n "$other" ] && break
    sleep 0.1
  done
  [ -n "$other" ] || fail "the other window (xeyes) did not show"
  xdotool windowactivate "$other" 2>/dev/null; xdotool windowfocus "$other"; sleep 3
  xdotool windowactivate "$win" 2>/dev/null; xdotool windowfocus "$win"; sleep 1
  kill $eyes
  stop_game
  grep "^Window: \(paused\|resumed\|closed\)" "$profile/log.txt" | tee "$out/pauses.txt"
  grep -q "paused at frame .* (minimised)" "$out/pauses.txt" || fail "minimised, the game did not pause"
  grep -q "paused at frame .* (out of focus)" "$out/pauses.txt" || fail "out of focus, the game did not pause"
  grep -q "paused at frame .* (minimised), sound paused" "$out/pauses.txt" || fail "minimised, the sound did not pause"
  grep -q "resumed at frame .*, sound resumed" "$out/pauses.txt" || fail "the sound did not resume"
  # Each pause is resumed at the very frame it stopped at, though seconds went by; the game went on after.
  awk '/paused at frame/{p=$5+0} /resumed at frame/{if ($5+0 != p) bad=1; r=$5+0; n++} /closed at frame/{c=$5+0}
       END{exit !(n >= 2 && !bad && c > r)}' "$out/pauses.txt" ||
    fail "frames advanced while paused, or the game did not go on after it"
  echo "minimised or out of focus the clock stops, and it goes on on return"
  ;;

lost_window)
  for how in windowclose windowkill; do
    p="$out/profile_$how"
    start_game "$p" --size 540x960 || exit 1
    sleep 1
    xdotool "$how" "$win"
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && { kill -9 "$game_pid"; fail "$how: the game did not end"; }
    wait "$game_pid"; status=$?
    echo "$how: exit $status; $(grep '^Window: .*lost' "$p/log.txt")"
    [ "$status" -eq 1 ] || fail "$how: exit status $status, expected 1"
    grep -q "^Window: .*lost.*profile saved" "$p/log.txt" || fail "$how: no clear log line"
    ! grep -q "X Error of failed request\|XIO:" "$out/game_output.txt" || fail "$how: an X error dump: $(grep -m1 'X Error\|XIO' "$out/game_output.txt")"
    grep -q '"width": 540' "$p/window.json" || fail "$how: the window's place was not saved"
    # The profile is whole: the game starts on it and reads its preferences.
    printf 'wait 0.5\nprint prefs\n' >"$out/check.txt"
    "$zentle" --headless --script "$out/check.txt" --profile "$p" >"$out/check_$how.txt" 2>&1 || fail "$how: the profile does not start"
    ! grep -qi "corrupt" "$p/log.txt" || fail "$how: the preferences were damaged"
  done
  echo "a window lost under the game ends it cleanly, with a log line and the profile intact"
  ;;
*) fail "unknown check $check" ;;
esac
