#!/usr/bin/env bash
# The real game under its own Xvfb, played as a player would: keys through
# xdotool, screenshots of the X screen, the status line on standard output.
set -u
bin=$1
if [ -z "${COILRUN_E2E_INNER:-}" ]; then
  export COILRUN_E2E_INNER=1
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash "$0" "$@"
fi

cd "$bin"
work=$(mktemp -d)
# The player's remembered choices (full screen off, say) stay out of the test.
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data
convert=/usr/bin/convert-im6.q16
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Fraction of the pixels in a WxH+X+Y box of the screenshot whose colour passes the test.
fraction() { # file box fx-test
  "$convert" "$1" -crop "$2" +repage -fx "$3" -format '%[fx:mean]' info:
}
# The menu's entries: light reds and golds, brighter than any scene seen through the panel.
isRed='r>0.9&&g>0.3&&g<0.95&&b<0.6?1:0'
isYellow='r>0.7&&g>0.7&&b<0.3?1:0'
atLeast() { awk -v v="$1" -v min="$2" 'BEGIN { exit !(v >= min) }'; }
shot() { import -window root "$work/$1.png"; }
press() { xdotool key --delay 50 "$@"; }
# Screenshots until the fraction of box passing test is at least min ("below":
# under it), for up to half a minute: a loaded machine or a sanitizer build
# draws late. Prints the last fraction.
awaitShot() { # name box fx-test min [below]
  local v
  for _ in $(seq 30); do
    shot "$1"
    v=$(fraction "$work/$1.png" "$2" "$3")
    if [ "${5:-}" = below ]; then atLeast "$v" "$4" || break; else atLeast "$v" "$4" && break; fi
    sleep 1
  done
  echo "$v"
}

# Under the sanitizers the leak check is left to the unit tests: at exit Mesa's
# driver is already unloaded, so its lifetime allocations cannot be told apart.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./coilrun > "$work/out.txt" 2> "$work/err.txt" &
game=$!
wid=$(timeout 30 xdotool search --sync --name '^Coilrun$' | head -1)
[ -n "$wid" ] || { fail "no window titled Coilrun"; kill $game; echo "$failures failed"; exit 1; }
xdotool windowfocus --sync "$wid"

# The main menu, seven red entries below the title at the top centre.
v=$(awaitShot menu 260x80+452+36 "$isRed" 0.02)
atLeast "$v" 0.02 || fail "main menu entries not drawn in red (red fraction $v)"
v=$(fraction "$work/menu.png" 260x60+452+229 "$isRed")
atLeast "$v" 0.001 && fail "main menu shows more than seven entries"

# New Game: the yellow start message at (80, 100) from the lower-left corner,
# grown with the text: 20 pixels high on 768 lines, at (100, 125).
press Return
v=$(awaitShot start 380x20+100+623 "$isYellow" 0.02)
atLeast "$v" 0.02 || fail "no yellow 'Press [SPACE] to start!' after New Game (yellow fraction $v)"

# Space starts the snake; Left turns it.
press space
v=$(awaitShot playing 380x20+100+623 "$isYellow" 0.005 below)
atLeast "$v" 0.005 && fail "the start message is still shown after Space"
press Left
sleep 1

# q in a running game asks first (white words in the middle of the window),
# and any other key goes back to the game (the key itself does nothing more).
isWhite='r>0.95&&g>0.95&&b>0.95?1:0'
press q
v=$(awaitShot ask 240x50+392+335 "$isWhite" 0.008)
kill -0 $game 2>/dev/null || fail "q in a running game quit without asking"
atLeast "$v" 0.008 || fail "no 'Quit? Y/N' in the window after q (white fraction $v)"
press Right
v=$(awaitShot resumed 240x50+392+335 "$isWhite" 0.003 below)
atLeast "$v" 0.003 && fail "the question stayed after another key (white fraction $v)"
kill -0 $game 2>/dev/null || fail "a key other than q or Y quit"
# A stall of a second and a half: the game waits behind the menu, with "Resume Game" selected.
kill -STOP $game
sleep 1.5
kill -CONT $game
v=$(awaitShot stalled 260x80+452+36 "$isRed" 0.02)
atLeast "$v" 0.02 || fail "no menu over the game after a stall (red fraction $v)"
press Return
sleep 1

# Escape opens the menu over the running game; the level list has more rows.
press Escape
sleep 1
press Up Return # Load Level, above "Resume Game"
v=$(awaitShot levels 260x60+452+150 "$isRed" 0.01)
atLeast "$v" 0.01 || fail "the level list shows no entries beyond the fourth row (red fraction $v)"

# q ends the game at once with status 0.
press q
for _ in $(seq 200); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
if kill -0 $game 2>/dev/null; then
  fail "q did not end the game"
  kill $game
fi
wait $game
status=$?
[ $status -eq 0 ] || fail "the game exited with status $status"

# The status line: one per frame while playing, the snake moving and turning.
lines=$(grep -c '^Length: ' "$work/out.txt")
atLeast "$lines" 2 || fail "no status lines on standard output"
first=$(grep '^Length: ' "$work/out.txt" | head -1)
last=$(grep '^Length: ' "$work/out.txt" | tail -1)
[ "$first" != "$last" ] || fail "the snake did not move: $first"
echo "$last" | grep -q 'Angle: 90.00' || fail "the Left key did not turn the snake: $last"

# A level on the command line is the one the game starts with: its snake
# starts at x = 3, where no shipped level puts it.
cat > "$work/start.xml" <<'LEVEL'
<CSGGroup>
<GameSettingsNode NormalItemsNumber="1" SnakeInitialPosX="3" SnakeInitialPosZ="2"
  SnakeTurningAngle="90" SnakeInitialLength="8" SnakeInitialVelocity="2"/>
<TexturesNode NumTextures="0"/>
<LevelGroupNode><LevelFloor Width="30" Heigth="30"/></LevelGroupNode>
</CSGGroup>
LEVEL
# What a game killed during a save left: gone at the next start, but not another program's files.
sh -c 'exit 0' & dead=$!; wait $dead
mkdir -p "$work/data/coilrun/replays" "$work/config/coilrun"
for leftover in data/coilrun/best-scores data/coilrun/replays/game-1.replay config/coilrun/game.conf; do
  : > "$work/$leftover.coilrun-tmp-$dead-Qw3rTy"
done
: > "$work/data/coilrun/best-scores.tmp"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./coilrun "$work/start.xml" > "$work/out2.txt" 2>&1 &
game=$!
wid=$(timeout 30 xdotool search --sync --name '^Coilrun$' | head -1)
if [ -n "$wid" ]; then
  xdotool windowfocus --sync "$wid"
  sleep 1
  press Return
  sleep 1
  press space
  for _ in $(seq 60); do grep -q '^Length: ' "$work/out2.txt" && break; sleep 0.5; done
  press q y
fi
for _ in $(seq 200); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && { fail "the game with a level argument did not end on q"; kill $game; }
wait $game
grep -q '^Length: .* PosX: 3.00 ' "$work/out2.txt" || fail "the level argument was not the level played: $(grep -m1 '^Length' "$work/out2.txt")"
left=$(find "$work/data" "$work/config" -name '*.coilrun-tmp-*')
[ -z "$left" ] || fail "a killed save's temporary files were left: $left"
[ -e "$work/data/coilrun/best-scores.tmp" ] || fail "a file not of the game's own pattern was removed"

# --play starts in a game on the level, the start message on screen without a
# menu; --quiet writes no status line while the snake runs.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./coilrun --quiet --play "$work/start.xml" > "$work/out4.txt" 2>&1 &
game=$!
wid=$(timeout 30 xdotool search --sync --name '^Coilrun$' | head -1)
if [ -n "$wid" ]; then
  xdotool windowfocus --sync "$wid"
  v=$(awaitShot play 380x20+100+623 "$isYellow" 0.02)
  atLeast "$v" 0.02 || fail "--play did not start in a game (yellow fraction $v)"
  press space
  sleep 1
  press q q
fi
for _ in $(seq 200); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && { fail "the game with --play did not end on q q"; kill $game; }
wait $game
grep -q '^Length: ' "$work/out4.txt" && fail "--quiet still wrote status lines"

# A level that cannot be read at start shows why in the window, prints the
# level-load message, and ends the game with status 1 at the next key; a bad
# command line is refused with its reason.
# Runs the game on a level it cannot load: the reason in the window, then a key.
failedStart() { # level stdout stderr shot
  if [ "$2" = "$3" ]; then ./coilrun "$1" > "$2" 2>&1 & else ./coilrun "$1" > "$2" 2> "$3" & fi
  local game=$! wid
  wid=$(timeout 30 xdotool search --sync --name '^Coilrun$' | head -1)
  if [ -z "$wid" ]; then
    fail "no window for a level that cannot be loaded"
    kill $game 2>/dev/null
  else
    xdotool windowfocus --sync "$wid"
    awaitShot "$4" 700x60+10+60 'r>0.7&&g>0.5&&b<0.4?1:0' 0.01 > /dev/null
    xdotool key x
  fi
  for _ in $(seq 200); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
  kill -0 $game 2>/dev/null && { fail "a key did not end the game that could not start"; kill $game; }
  wait $game
}
failedStart "$work/none-such.xml" "$work/out3.txt" "$work/out3.txt" failed-start
status=$?
[ $status -eq 1 ] || fail "a missing level argument exited $status, expected 1"
v=$(fraction "$work/failed-start.png" 700x60+10+60 'r>0.7&&g>0.5&&b<0.4?1:0')
atLeast "$v" 0.01 || fail "the window does not show why the level cannot be loaded (notice fraction $v)"
grep -q "none-such.xml' non e' stato trovato" "$work/out3.txt" || fail "no level-load message: $(cat "$work/out3.txt")"
./coilrun a.xml b.xml > /dev/null 2> "$work/err3.txt"
[ $? -eq 2 ] || fail "two levels should exit 2"
grep -q 'more than one level' "$work/err3.txt" || fail "two levels: no reason given"
printf '<CSGGroup>\n<LevelGroupNode\n' > "$work/broken.xml"
failedStart "$work/broken.xml" "$work/out5.txt" "$work/err5.txt" broken-start
[ $? -eq 1 ] || fail "a broken level argument should exit 1"
grep -q "The level file '$work/broken.xml' cannot be loaded: parse error at line 3" "$work/err5.txt" ||
  fail "a broken level does not say why: $(cat "$work/err5.txt")"
grep -q "non e' stato trovato" "$work/out5.txt" && fail "a broken level is called missing"
# Options are read before the window system starts: no display is needed to refuse one.
DISPLAY= ./coilrun --bogus > /dev/null 2> "$work/err6.txt"
[ $? -eq 2 ] || fail "--bogus without a display should exit 2"
[ "$(cat "$work/err6.txt")" = "coilrun: unknown option '--bogus' (see coilrun --help)" ] ||
  fail "--bogus without a display: $(cat "$work/err6.txt")"
./coilrun --help > "$work/help.txt"
for key in LEVEL --play --quiet --windowed 'Arrow Up/Down' Return Escape F1 F4 Home ' P ' ' q '; do
  grep -q -- "$key" "$work/help.txt" || fail "--help does not mention $key"
done

if [ $failures -ne 0 ]; then
  cp "$work"/*.png /tmp/ 2>/dev/null
  echo "screenshots kept in /tmp (menu.png start.png playing.png levels.png)"
fi
rm -rf "$work"
[ $failures -eq 0 ] && echo "game end-to-end: all checks passed"
[ $failures -eq 0 ]
