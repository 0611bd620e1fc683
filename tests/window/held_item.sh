#!/usr/bin/env bash
# An item held in the first level while the window goes away or changes, with real X events under
# openbox on Xvfb. The game records what it gets (--record); the recording is read, and replayed
# headless to see where the item ended:
#   focus_loss  another window activated mid-drag, the button let go there: the press ends where
#               it last was, the item is let go there, and the bare pointer moves it no more
#   minimise    the same with the window minimised mid-drag
#   fullscreen  F11 mid-drag: the item stays where it is held (the pointer is put back over it),
#               and is let go there
# usage: held_item.sh CHECK ZENTLE OUT_DIR   (runs its X part inside xvfb-run itself)
set -uo pipefail
check=$1 zentle=$2 out=$3
item="LevelCanvas/Background/Level 0/Items/Group0/Perfume"
if [ "${IN_XVFB:-}" != 1 ]; then
  rm -rf "$out"; mkdir -p "$out"
  # A player past the tutorial, and where the Perfume lies when the first level starts.
  printf 'wait 8\nsolve 60\nwait 5\nwhere "%s"\n' "$item" >"$out/prepare.txt"
  if ! "$zentle" --headless --script "$out/prepare.txt" --profile "$out/start_profile" >"$out/item_at.txt" 2>"$out/prepare_log.txt"; then
    echo "FAIL: the headless run that prepares the profile failed:"; tail "$out/prepare_log.txt"; exit 1
  fi
  case "$check" in focus_loss) n=190 ;; minimise) n=200 ;; *) n=210 ;; esac
  IN_XVFB=1 exec xvfb-run -a -n "$n" -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
. "$(dirname "$0")/x_session.sh"
fail() { echo "FAIL: $*"; exit 1; }
start_wm || exit 1
read -r ix iy <"$out/item_at.txt"
held_x=540 held_y=800   # where the item is dragged to and held (canvas units)
cp -r "$out/start_profile" "$out/profile"
start_game "$out/profile" --size 540x960 --record "$out/session.txt" || exit 1
xdotool windowactivate --sync "$win" 2>/dev/null
sleep 7   # the loading scene, then the level comes in

# Press on the item and drag it to the held point, the button kept down.
hold_item() {
  read -r wx wy _ _ <<<"$(geometry)"
  read -r fx fy <<<"$(px "$ix" "$iy")"
  read -r tx ty <<<"$(px $held_x $held_y)"
  xdotool mousemove $((wx + fx)) $((wy + fy)); sleep 0.2
  xdotool mousedown 1; sleep 0.1
  for i in $(seq 1 12); do
    xdotool mousemove $((wx + fx + (tx - fx) * i / 12)) $((wy + fy + (ty - fy) * i / 12)); sleep 0.03
  done
  sleep 0.4
}
# The bare pointer wandering over the game's window, no button down.
wander() {
  read -r wx wy _ _ <<<"$(geometry)"
  for p in "100 150" "450 300" "200 700" "400 850"; do
    read -r x y <<<"$p"
    xdotool mousemove $((wx + x)) $((wy + y)); sleep 0.15
  done
  sleep 0.5
}

case "$check" in
focus_loss)
  xeyes -geometry 200x200+1000+700 &
  eyes=$!
  other=
  for _ in $(seq 50); do
    other=$(xdotool search --classname xeyes 2>/dev/null | head -n 1)
    [ -n "$other" ] && break
    sleep 0.1
  done
  [ -n "$other" ] || fail "the other window (xeyes) did not show"
  xdotool windowactivate "$win" 2>/dev/null; xdotool windowfocus "$win"; sleep 0.5
  hold_item
  xdotool windowactivate "$other" 2>/dev/null; xdotool windowfocus "$other"; sleep 1
  xdotool mousemove 1100 800; sleep 0.2
  xdotool mouseup 1; sleep 0.5
  xdotool windowactivate "$win" 2>/dev/null; xdotool windowfocus "$win"; sleep 1
  wander
  kill $eyes
  ;;
minimise)
  hold_item
  xdotool windowminimize --sync "$win"; sleep 1
  xdotool mousemove 1100 800; sleep 0.2
  xdotool mouseup 1; sleep 0.5
  xdotool windowactivate "$win" 2>/dev/null || xdotool windowmap "$win"; sleep 1.5
  wander
  ;;
fullscreen)
  hold_item
  xdotool key --window "$win" F11
  for _ in $(seq 50); do read -r _ _ w _ <<<"$(geometry)"; [ "$w" = 1280 ] && break; sleep 0.1; done
  sleep 1.5
  xdotool mouseup 1; sleep 0.5
  xdotool key --window "$win" F11; sleep 1
  ;;
*) fail "unknown check $check" ;;
esac
stop_game
[ "$game_status" -eq 0 ] || fail "the game did not close cleanly ($game_status)"
rec="$out/session.txt"
grep -v '^frames' "$rec" | grep -v '^#' >"$out/inputs.txt"

# The last press is the item's; after it come its moves, then one release at the held point,
# and nothing of the finger after that.
awk -v hx=$held_x -v hy=$held_y '
  $1 == "press" { n = NR; moves = 0; rel = 0; after = 0; next }
  n && $1 == "move" && !rel { moves++; last = $2 " " $3; d = ($2 - hx) ^ 2 + ($3 - hy) ^ 2; next }
  n && $1 == "release" && !rel { rel = 1; next }
  n && rel && ($1 == "move" || $1 == "press") { after++ }
  END {
    if (!n) { print "no press was recorded"; exit 1 }
    if (!rel) { print "the press never ended"; exit 1 }
    if (after) { print after " moves or presses came after the release (the item followed the bare pointer)"; exit 1 }
    split(last, p, " ")
    if ((p[1] - hx) ^ 2 + (p[2] - hy) ^ 2 > 25) { print "the last move before the release is at " last ", not at the held point"; exit 1 }
  }' "$out/inputs.txt" >"$out/verdict.txt" || fail "$(cat "$out/verdict.txt"); the inputs: $(tr '\n' ';' <"$out/inputs.txt" | tail -c 600)"
if [ "$check" = fullscreen ]; then
  # No move anywhere but the held point once it was reached (before: one to the far left edge).
  awk -v hx=$held_x -v hy=$held_y '$1 == "move" && reached && (($2 - hx) ^ 2 + ($3 - hy) ^ 2 > 25) { print "a move to " $2 " " $3; bad = 1 }
       $1 == "move" && ($2 - hx) ^ 2 + ($3 - hy) ^ 2 <= 25 { reached = 1 } END { exit bad }' "$out/inputs.txt" >"$out/jumps.txt" ||
    fail "the item left the pointer in the switch: $(cat "$out/jumps.txt")"
  grep -q "^Window: fullscreen" "$out/profile/log.txt" || fail "the window did not switch to fullscreen"
else
  grep -q "^Window: paused" "$out/profile/log.txt" || fail "the game did not pause"
fi

# Replayed headless: the item was let go at the held point, where it rests (not in its place,
# which is elsewhere, and not where the bare pointer went).
seed=$(sed -n 's/^# seed \([0-9]*\)$/\1/p' "$rec")
cp "$rec" "$out/replay.txt"
printf 'wait 1\nwhere "%s"\n' "$item" >>"$out/replay.txt"
rm -rf "$out/replay_profile"; cp -r "$out/start_profile" "$out/replay_profile"
"$zentle" --headless --seed "$seed" --script "$out/replay.txt" --profile "$out/replay_profile" >"$out/replay_out.txt" 2>"$out/replay_log.txt" ||
  fail "the replay failed: $(tail -3 "$out/replay_log.txt")"
read -r rx ry <<<"$(tail -n 1 "$out/replay_out.txt")"
awk -v x="$rx" -v y="$ry" -v hx=$held_x -v hy=$held_y 'BEGIN { exit !((x - hx) ^ 2 + (y - hy) ^ 2 < 40 ^ 2) }' ||
  fail "the item rests at $rx $ry, not where it was let go ($held_x $held_y)"
echo "$check: the item was let go at $rx $ry, where it was held; nothing followed the bare pointer"
