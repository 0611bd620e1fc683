#!/usr/bin/env bash
# zentle --record: a real window under Xvfb is played with real X events (the tutorial, then the
# first level) while the game records; the recording replayed headless on a copy of the starting
# profile ends in the same scene with the same stored preferences, and so does a replay whose
# positions are all a little off (as from another frame rate or another window size).
#
# usage: record_replay.sh ZENTLE OUT_DIR   (runs its X part inside xvfb-run itself)
set -uo pipefail
zentle=$1 out=$2
# Numbers are read and written with a decimal point whatever the player's locale (in de_DE awk
# would write "132,0" and read "132.5" as 132); the game itself runs in the locale it was given.
awk() { LC_ALL=C command awk "$@"; }

if [ "${IN_XVFB:-}" != 1 ]; then
  rm -rf "$out"; mkdir -p "$out"
  # Where to aim, from the game itself: the tutorial's pieces and places, then (the tutorial
  # played by the solver) the first level's.
  tut=GameCanvas/TutorialObj/Tutorial
  lvl="LevelCanvas/Background/Level 0"
  {
    echo "wait 8"
    for n in 5 Mug Books; do echo "where $tut/Base/$n"; echo "where $tut/Ref/$n"; done
    echo "where $tut/SkipBtn"
    echo "solve 60"
    echo "wait 3"
    for n in Lipstick Perfume Brush Mirror; do echo "where \"$lvl/Items/Group0/$n\""; echo "where \"$lvl/Targets/Group0/$n\""; done
  } >"$out/aim.txt"
  if ! "$zentle" --headless --script "$out/aim.txt" --profile "$out/aim_profile" >"$out/aim_points.txt" 2>"$out/aim_log.txt"; then
    echo "FAIL: the headless run that finds the pieces failed:"; cat "$out/aim_log.txt" | tail; exit 1
  fi
  IN_XVFB=1 exec xvfb-run -a -n 170 -s "-screen 0 1280x1024x24" bash "$0" "$zentle" "$out"
fi

. "$(dirname "$0")/x_session.sh"
mapfile -t aim <"$out/aim_points.txt"
[ ${#aim[@]} -eq 15 ] || { echo "FAIL: expected 15 points from the headless run, got ${#aim[@]}"; exit 1; }

start_wm || exit 1
mkdir -p "$out/start_profile"           # a fresh player
cp -r "$out/start_profile" "$out/window_profile"
start_game "$out/window_profile" --size 540x960 --record "$out/session.txt" || exit 1

sleep 9                                  # the loading scene, then the tutorial comes in
for i in 0 2 4; do xdrag ${aim[i]} ${aim[i+1]}; sleep 0.5; done
sleep 1.5
xtap ${aim[6]}                           # the tutorial's Skip
sleep 5                                  # the first level comes in
for i in 7 9 11 13; do xdrag ${aim[i]} ${aim[i+1]}; sleep 0.5; done
sleep 6                                  # its result screen
stop_game
[ "$game_status" -eq 0 ] || { echo "FAIL: the recording game did not close cleanly ($game_status)"; tail "$out/game_output.txt"; exit 1; }

rec="$out/session.txt"
seed=$(sed -n 's/^# seed \([0-9]*\)$/\1/p' "$rec")
[ -n "$seed" ] || { echo "FAIL: no seed line in the recording"; head "$rec"; exit 1; }
sed -n 's/^# ended in scene //p' "$rec" >"$out/window_state.txt"
sed -n 's/^# pref //p' "$rec" >>"$out/window_state.txt"
# The session did what the player did: the tutorial is done and the first level completed.
for want in "ZentleTutorial	int	1" "LevelCompleted0	int	1"; do
  grep -qxF "$want" "$out/window_state.txt" || { echo "FAIL: the recorded session does not end with '$want':"; cat "$out/window_state.txt"; exit 1; }
done
grep -q '^press ' "$rec" && grep -q '^move ' "$rec" && grep -q '^release$' "$rec" && grep -q '^frames ' "$rec" ||
  { echo "FAIL: the recording lacks presses, moves, releases or frames"; exit 1; }

replay() {  # replay SCRIPT NAME
  cp "$1" "$out/$2.txt"
  printf 'print scene\nprint prefs\n' >>"$out/$2.txt"
  rm -rf "$out/$2_profile"; cp -r "$out/start_profile" "$out/$2_profile"
  if ! "$zentle" --headless --seed "$seed" --script "$out/$2.txt" --profile "$out/$2_profile" >"$out/$2_state.txt" 2>"$out/$2_log.txt"; then
    echo "FAIL: the replay $2 failed:"; tail "$out/$2_log.txt"; return 1
  fi
  if ! diff -u "$out/window_state.txt" "$out/$2_state.txt"; then
    echo "FAIL: the replay $2 does not end as the window did (above: window, then replay)"; return 1
  fi
  echo "replay $2: $(head -n 1 "$out/$2_state.txt"), $(($(wc -l <"$out/$2_state.txt") - 1)) preferences, as in the window"
}
replay "$rec" replay || exit 1

# Every position a little off (up to 0.6 canvas units either way, about a third of a pixel of
# this window): nothing placed, sorted or completed changes.
awk 'BEGIN{srand(7)} $1=="press"||$1=="move"{printf "%s %.1f %.1f\n", $1, $2+(rand()-0.5)*1.2, $3+(rand()-0.5)*1.2; next} {print}' \
  "$rec" >"$out/session_jittered.txt"
replay "$out/session_jittered.txt" jittered || exit 1
echo "recorded in the window, replayed headless: the same end"
