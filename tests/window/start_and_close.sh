#!/usr/bin/env bash
# How the windowed game starts and ends outside a desktop session:
#   no_display     with no display at all it says so in one line naming --headless, status 1
#   close_signals  on Xvfb with no window manager: SIGTERM, SIGINT and SIGHUP (the terminal it
#                  runs from closed) each close the game as its window's close does: status 0,
#                  window.json written, the recording finished. Nothing logs a pause at start,
#                  because nothing minimised the window; a hang-up ignored from the start
#                  (nohup) stays ignored.
# usage: start_and_close.sh CHECK ZENTLE OUT_DIR   (close_signals runs inside xvfb-run itself)
set -uo pipefail
check=$1 zentle=$2 out=$3
fail() { echo "FAIL: $*"; exit 1; }

case "$check" in
no_display)
  rm -rf "$out"; mkdir -p "$out"
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$zentle" --profile "$out/profile" \
    >"$out/stdout.txt" 2>"$out/stderr.txt" || status=$?
  [ "$status" -eq 1 ] || fail "with no display the game ended with status $status, not 1: $(cat "$out/stderr.txt")"
  n=$(grep -c '^zentle: ' "$out/stderr.txt")
  [ "$n" -eq 1 ] || fail "expected one line of its own, got $n: $(cat "$out/stderr.txt")"
  grep -q '^zentle: .*no display.*--headless' "$out/stderr.txt" || fail "the line does not say so and name --headless: $(cat "$out/stderr.txt")"
  ! grep -q '^Window: renderer' "$out/profile/log.txt" 2>/dev/null || fail "a window was opened anyway"
  echo "no display: $(grep '^zentle: ' "$out/stderr.txt")"
  ;;

close_signals)
  if [ "${IN_XVFB:-}" != 1 ]; then
    rm -rf "$out"; mkdir -p "$out"
    IN_XVFB=1 exec xvfb-run -a -n 180 -s "-screen 0 1280x1024x24" bash "$0" "$@"
  fi
  . "$(dirname "$0")/x_session.sh"
  # A job started with & in a script ignores SIGINT; the game is started as from a terminal, with
  # SIGINT at its default (exec keeps the pid).
  printf '#!/bin/sh\nexec env --default-signal=INT "%s" "$@"\n' "$zentle" >"$out/zentle_from_terminal"
  chmod +x "$out/zentle_from_terminal"
  zentle="$out/zentle_from_terminal"
  # Waits up to 20 s for the game to end, then takes its status; a game still running is killed.
  end_game() {
    for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$game_pid" 2>/dev/null; then
      kill -KILL "$game_pid"; wait "$game_pid"; fail "$1: the game was still running 20 s later"
    fi
    wait "$game_pid"
    status=$?
  }
  for sig in TERM INT HUP; do
    profile="$out/profile_$sig" rec="$out/session_$sig.txt"
    start_game "$profile" --size 540x960 --record "$rec" || exit 1
    sleep 1.5
    kill -"$sig" "$game_pid"
    end_game "SIG$sig"
    [ "$status" -eq 0 ] || fail "SIG$sig: the game ended with status $status, not 0"
    grep -q '^Window: closed at frame' "$profile/log.txt" || fail "SIG$sig: the window loop did not close: $(tail -3 "$profile/log.txt")"
    [ -s "$profile/window.json" ] || fail "SIG$sig: no window.json written"
    grep -q '^# ended in scene ' "$rec" || fail "SIG$sig: the recording was not finished: $(tail -3 "$rec")"
    if grep -q '^Window: paused' "$profile/log.txt"; then
      fail "SIG$sig: a pause was logged with nothing minimised or unfocused: $(grep '^Window: ' "$profile/log.txt")"
    fi
    echo "SIG$sig: closed cleanly, window.json and the recording written"
  done
  # nohup: the hang-up stays ignored; SIGTERM still closes it.
  profile="$out/profile_nohup"
  mkdir -p "$profile"; : >"$profile/log.txt"
  (trap '' HUP; exec "$zentle" --profile "$profile" --size 540x960) >>"$out/game_output.txt" 2>&1 &
  game_pid=$!
  for _ in $(seq 150); do grep -q '^Window: renderer' "$profile/log.txt" 2>/dev/null && break; sleep 0.2; done
  sleep 1
  kill -HUP "$game_pid"
  sleep 1
  kill -0 "$game_pid" 2>/dev/null || fail "a hang-up ignored from the start ended the game"
  kill -TERM "$game_pid"
  end_game nohup
  [ "$status" -eq 0 ] || fail "nohup: SIGTERM ended the game with status $status"
  echo "nohup: the hang-up was ignored, SIGTERM closed it"
  ;;

*) echo "unknown check $check"; exit 2 ;;
esac
