# Shared by the window tests: a game in a real window on the X server of xvfb-run, under openbox
# (a small window manager from Debian: it gives focus, iconifies, frames with the window's icon
# and does fullscreen), driven with real X events from xdotool.
#
# start_wm; start_game PROFILE ARGS...  (sets $game_pid and $win); stop_game (a close request:
# SIGTERM, which SDL hands the game as a quit) -> $game_status.

start_wm() {
  openbox >"$out/openbox.txt" 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "openbox did not start"; return 1
}

# Waits until the game's log names its renderer, then finds its window.
start_game() {
  local profile=$1; shift
  mkdir -p "$profile"
  : >"$profile/log.txt"
  "$zentle" --profile "$profile" "$@" >>"$out/game_output.txt" 2>&1 &
  game_pid=$!
  for _ in $(seq 150); do
    grep -q "^Window: renderer" "$profile/log.txt" 2>/dev/null && break
    kill -0 "$game_pid" 2>/dev/null || { echo "the game ended before its window opened"; tail "$out/game_output.txt"; return 1; }
    sleep 0.2
  done
  win=$(xdotool search --sync --pid "$game_pid" --name '^Zentle$' 2>/dev/null | head -n 1)
  [ -n "$win" ] || { echo "no window named Zentle"; return 1; }
  sleep 0.5
}

stop_game() {
  kill -TERM "$game_pid" 2>/dev/null
  wait "$game_pid"
  game_status=$?
}

# The window's client area: x y w h.
geometry() {
  xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# Canvas units (1080 x 1920, y up) to the pixels of a 540 x 960 window.
px() { awk -v x="$1" -v y="$2" 'BEGIN{printf "%d %d", x / 2 + 0.5, (1920 - y) / 2 + 0.5}'; }

# A finger's drag in the window: press, a dozen moves, lift.
xdrag() {
  local from to
  read -r fx fy <<<"$(px "$1" "$2")"
  read -r tx ty <<<"$(px "$3" "$4")"
  xdotool mousemove --window "$win" "$fx" "$fy"; sleep 0.1
  xdotool mousedown 1; sleep 0.1
  for i in $(seq 1 12); do
    xdotool mousemove --window "$win" $((fx + (tx - fx) * i / 12)) $((fy + (ty - fy) * i / 12))
    sleep 0.03
  done
  sleep 0.1
  xdotool mouseup 1; sleep 0.6
}

xtap() {
  read -r x y <<<"$(px "$1" "$2")"
  xdotool mousemove --window "$win" "$x" "$y"; sleep 0.1
  xdotool click 1; sleep 0.3
}
