#!/usr/bin/env bash
# Two people at one keyboard, chosen on the menu's players page: both turn
# keys reach the game, and the recorded game holds both.
set -u
bin=$1
if [ -z "${COILRUN_E2E_INNER:-}" ]; then
  export COILRUN_E2E_INNER=1
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash "$0" "$@"
fi

cd "$bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
press() { xdotool key --delay 80 "$@"; }
shots=${COILRUN_SHOTS:-$work}

ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./coilrun ${COILRUN_GAME_ARGS:-} > "$work/out.txt" 2> "$work/err.txt" &
game=$!
wid=$(timeout 30 xdotool search --sync --name '^Coilrun$' | head -1)
[ -n "$wid" ] || { fail "no window titled Coilrun"; kill $game; echo "$failures failed"; exit 1; }
xdotool windowfocus --sync "$wid"
sleep 2

# Players is the fifth entry; taking "People" makes it two.
press Down Down Down Down Return
sleep 0.5
press Return
sleep 1
import -window root "$shots/players-page.png"
for _ in $(seq 20); do grep -q people=2 "$XDG_CONFIG_HOME/coilrun/game.conf" 2>/dev/null && break; sleep 0.5; done
grep -q '^people=2$' "$XDG_CONFIG_HOME/coilrun/game.conf" 2>/dev/null ||
  fail "the choice of two people was not remembered: $(cat "$XDG_CONFIG_HOME/coilrun/game.conf" 2>&1)"

# Back to the main menu, New Game, Space; then each person turns.
press Down Down Down Return
sleep 0.5
press Return
sleep 1
press space
sleep 1
press Left
sleep 0.5
press z
sleep 1.5
import -window root "$shots/two-players.png"
press q
sleep 0.5
press y
for _ in $(seq 200); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && { fail "q did not end the game"; kill $game; }
wait $game

replay=$(find "$work/data" -name '*.replay' | head -1)
if [ -z "$replay" ]; then
  fail "no recorded game"
else
  grep -q '^coilrun-replay 2$' "$replay" || fail "the recorded game is not of the second format: $(head -1 "$replay")"
  grep -q '^players 2 computers 0 ' "$replay" || fail "the recorded game does not say two people played"
  grep -Eq '^key [0-9]+ left$' "$replay" || fail "player 1's Left did not reach the game"
  grep -Eq '^key [0-9]+ left 2$' "$replay" || fail "player 2's Z did not reach the game"
  grep -q '^snake 2 ' "$replay" || fail "no result for the second snake"
fi
[ $failures -eq 0 ] || { echo "$failures failed"; cat "$work/err.txt"; exit 1; }
echo "all passed"
