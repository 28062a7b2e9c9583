#!/usr/bin/env bash
# The game under a window manager, as a desktop user meets it: the window's
# class and icon, a minimised window pausing the game behind the menu, and a
# broken level chosen in the menu answered on screen without ending the game.
set -u
bin=$(cd "$1" && pwd)
if ! command -v openbox > /dev/null; then
  echo "SKIP: no window manager (openbox) installed to minimise the game's window"
  exit 77
fi
if [ -z "${COILRUN_DESKTOP_INNER:-}" ]; then
  export COILRUN_DESKTOP_INNER=1
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash "$0" "$@"
fi
work=$(mktemp -d)
convert=/usr/bin/convert-im6.q16
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
fraction() { "$convert" "$1" -crop "$2" +repage -fx "$3" -format '%[fx:mean]' info:; }
atLeast() { awk -v v="$1" -v min="$2" 'BEGIN { exit !(v >= min) }'; }
press() { xdotool key --delay 60 "$@"; }
# The game flushes each frame's status line, which starts with its line feed.
lastStatus() { grep '^Length: ' "$work/out.txt" | tail -1; }
# Whether the status line stays (or, with "moves", changes) over two seconds,
# tried for up to half a minute: a loaded machine or a sanitizer build answers
# late, but a game that never pauses (or never moves) still fails.
settles() { # [moves]
  local a b
  for _ in $(seq 15); do
    a=$(lastStatus); sleep 2; b=$(lastStatus)
    if [ "${1:-}" = moves ]; then [ "$a" != "$b" ] && return 0; else [ "$a" = "$b" ] && return 0; fi
  done
  return 1
}
# Grabs the window until the fraction of box passing test reaches min, for up to half a minute.
awaitShot() { # file box fx-test min
  local v
  for _ in $(seq 30); do
    import -window "$wid" "$1"
    v=$(fraction "$1" "$2" "$3")
    atLeast "$v" "$4" && break
    sleep 1
  done
  echo "$v"
}

openbox > /dev/null 2>&1 &
wm=$!
sleep 1

# A level directory of the game's own beside one that does not parse.
mkdir -p "$work/game/bin" "$work/game/Levels"
ln -s "$(readlink -f "$bin/../data")" "$work/game/data"
cp "$(readlink -f "$bin/../Levels")/ground.xml" "$work/game/Levels/"
printf '<CSGGroup>\n<GameSettingsNode\n<broken\n' > "$work/game/Levels/broken.xml"
cd "$work/game/bin"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$bin/coilrun" --windowed --mute > "$work/out.txt" 2> "$work/err.txt" &
game=$!
wid=$(timeout 30 xdotool search --sync --name '^Coilrun$' | head -1)
[ -n "$wid" ] || { fail "no window titled Coilrun"; kill $game $wm; exit 1; }
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 1

xprop -id "$wid" WM_CLASS | grep -q '"coilrun", "org.coilrun.Coilrun"' || fail "WM_CLASS is $(xprop -id "$wid" WM_CLASS)"
xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "no 64x64 window icon"

# A running game, then the window minimised: the snake stops behind the menu.
press Return
sleep 0.5
press space
sleep 1
settles moves || fail "the snake does not move before the window is minimised"
xdotool windowminimize --sync "$wid"
sleep 2
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowmap --sync "$wid"
sleep 1
settles || fail "the game ran on after the window was minimised: $(lastStatus)"
v=$(awaitShot "$work/paused.png" 200x80+340+30 'r>0.9&&g>0.4&&b<0.8?1:0' 0.02)
atLeast "$v" 0.02 || fail "no menu over the paused game (menu text fraction $v)"
press Escape
settles moves || fail "Escape did not resume the game"

# Another window taking the focus pauses the game as well.
"$bin/coilrun" --windowed --mute --quiet > /dev/null 2>&1 &
other=$!
owid=$(timeout 30 xdotool search --sync --pid $other --name '^Coilrun$' | head -1)
if [ -n "$owid" ]; then
  xdotool windowactivate --sync "$owid" 2>/dev/null
  sleep 1
  settles || fail "the game ran on after another window took the focus"
  press q # to the other game, which has the focus
else
  fail "the second game opened no window"
fi
wait $other
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 0.5
press Escape # back to the game from the pause
sleep 0.5

# A level that does not parse: the reason under the level list, the game still running.
press Escape
sleep 0.5
press Up Return # Load Level, above "Resume Game"
sleep 0.5
press Return # "Broken", the first entry
v=$(awaitShot "$work/broken.png" 500x30+0+105 'r>0.9&&g>0.5&&g<0.85&&b<0.45?1:0' 0.01)
kill -0 $game 2>/dev/null || fail "choosing a broken level ended the game"
atLeast "$v" 0.01 || fail "no reason shown for the broken level (notice fraction $v)"
v=$(fraction "$work/broken.png" 200x20+340+10 'r>0.9&&g>0.9&&b>0.9?1:0')
atLeast "$v" 0.02 || fail "the level list's title is gone (fraction $v)"
grep -q "non e' stato trovato" "$work/out.txt" && fail "the fatal level message was printed"
press Down Down Return # Main Menu
sleep 0.5
# Sound and full screen as last chosen are kept for the next start.
press m F4
for _ in $(seq 20); do grep -q fullscreen=1 "$XDG_CONFIG_HOME/coilrun/game.conf" 2>/dev/null && break; sleep 0.5; done
[ "$(cat "$XDG_CONFIG_HOME/coilrun/game.conf" 2>/dev/null)" = "$(printf 'mute=0\nfullscreen=1\nghost=1')" ] ||
  fail "the choices were not remembered: $(cat "$XDG_CONFIG_HOME/coilrun/game.conf" 2>&1)"
press q
for _ in $(seq 200); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && { fail "q did not end the game"; kill $game; }
wait $game
status=$?
[ $status -eq 0 ] || fail "the game exited with status $status"
kill $wm 2>/dev/null
wait $wm 2>/dev/null

if [ $failures -ne 0 ]; then
  cp "$work"/*.png /tmp/ 2>/dev/null
  echo "screenshots kept in /tmp (paused.png broken.png)"
  tail -8 "$work/err.txt"
fi
[ -n "${COILRUN_SHOTS:-}" ] && cp "$work"/*.png "$COILRUN_SHOTS/"
rm -rf "$work"
[ $failures -eq 0 ] && echo "game on the desktop: all checks passed"
[ $failures -eq 0 ]
