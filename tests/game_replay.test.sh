#!/usr/bin/env bash
# The real game under its own Xvfb records a game played with keys, and plays
# it back with --replay to the same score; the level tool's simulate agrees.
set -u
bin=$1
data=$2
if [ -z "${COILRUN_E2E_INNER:-}" ]; then
  export COILRUN_E2E_INNER=1
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash "$0" "$@"
fi

cd "$bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
replays=$work/data/coilrun/replays
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
press() { xdotool key --delay 50 "$@"; }
window() { # the game's window, focused; back from the pause that losing the focus on the way made
  local wid
  wid=$(timeout 30 xdotool search --sync --name '^Coilrun$' | head -1)
  [ -n "$wid" ] || return 1
  # The window may not be mapped yet (a slow start under the sanitizers).
  for _ in $(seq 20); do xdotool windowfocus --sync "$wid" 2>/dev/null && break; sleep 0.5; done
  sleep 1
  press Return
}
stop() { # pid: q (and Y when a game runs), then wait for it
  press q y
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill "$1" 2>/dev/null
  wait "$1"
}

# A corridor with a wall across it: every life ends on the wall, with the items
# on the way eaten. Space starts and resumes until the game is over.
level=$work/dash.xml
cp "$data/replay/dash.xml" "$level"
./coilrun --windowed --quiet --play "$level" > "$work/play.out" 2>&1 &
game=$!
window || { fail "no game window"; kill $game; exit 1; }
for _ in $(seq 30); do
  press space
  sleep 0.7
  ls "$replays"/game-*.replay > /dev/null 2>&1 && break
done
recorded=$(ls "$replays"/game-*.replay 2>/dev/null | head -1)
[ -n "$recorded" ] || { fail "no game recorded in $replays"; stop $game; echo "$failures failures"; exit 1; }
stop $game
grep -q 'ended=over' "$recorded" || fail "the recorded game did not end lost: $(tail -2 "$recorded")"
score=$(sed -n 's/^result score=\([0-9]*\) .*/\1/p' "$recorded")
[ -f "$replays/best-dash.xml.replay" ] || [ "$score" = 0 ] || fail "no best replay kept for the level"

# The level tool plays it to the same end.
./coilrun-level simulate "$level" --replay "$recorded" > "$work/simulate.out" 2> "$work/simulate.err" ||
  fail "simulate --replay: $(cat "$work/simulate.err")"
grep -q "score=$score lives=-1" "$work/simulate.out" || fail "simulate ended elsewhere: $(head -1 "$work/simulate.out")"

# Watching it ends on the recorded score, at x4.
./coilrun --windowed --quiet --replay "$recorded" > "$work/watch.out" 2>&1 &
game=$!
window || fail "no window for --replay"
press Right Right
for _ in $(seq 100); do grep -q 'Replay ended' "$work/watch.out" && break; sleep 0.2; done
grep -q "Replay ended: score $score, lives -1 (recorded: score $score, lives -1)" "$work/watch.out" ||
  fail "the replay did not end on its score $score: $(cat "$work/watch.out")"
[ -n "${COILRUN_SHOTS:-}" ] && import -window root "$COILRUN_SHOTS/replay-ended.png"
stop $game

# A level changed since is refused with its name, before any window opens.
echo "<!-- changed -->" >> "$level"
./coilrun --replay "$recorded" > /dev/null 2> "$work/err"; status=$?
[ $status -eq 1 ] || fail "a changed level: exit status $status"
grep -q "the level 'dash.xml' has changed since this game was recorded" "$work/err" ||
  fail "a changed level: stderr was '$(cat "$work/err")'"

echo "$failures failures"
[ $failures -eq 0 ]
