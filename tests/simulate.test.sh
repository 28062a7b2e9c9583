#!/usr/bin/env bash
# coilrun-level simulate: scripted games against their recorded output,
# repeatability, standard input, and the exit statuses of failures.
set -u
bin=$1
data=$2
tool="$bin/coilrun-level"
cases="$data/simulate"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Levels loaded by scripts are found from the working directory.
cd "$cases"
for script in *.script; do
  name=${script%.script}
  level=$(sed -n '1s/^# level: //p' "$script")
  "$tool" simulate "$level" "$script" > "$work/$name.1" 2> "$work/$name.err"; status=$?
  [ $status -eq 0 ] || fail "$name: exit status $status: $(cat "$work/$name.err")"
  diff -u "$name.out" "$work/$name.1" > "$work/$name.diff" || { fail "$name: output differs"; cat "$work/$name.diff"; }
  "$tool" simulate "$level" < "$script" > "$work/$name.2" 2>/dev/null
  cmp -s "$work/$name.1" "$work/$name.2" || fail "$name: a second run, from standard input, differs"
done
# The rules move in fixed steps of at most 20 ms: a frame of N ms plays as N ms
# cut into frames of 20. Not for specials, whose no-growth time counts down
# once per frame, as the drawing does, so an item eaten inside a long frame
# starts its count at the frame's end.
for script in *.script; do
  name=${script%.script}
  [ "$name" = specials ] && continue
  level=$(sed -n '1s/^# level: //p' "$script")
  awk '/^frame [0-9]+$/ { n = $2; if (n == 0) print; while (n > 0) { m = n > 20 ? 20 : n; print "frame " m; n -= m } next }
       { print }' "$script" > "$work/$name.split"
  "$tool" simulate "$level" "$work/$name.split" > "$work/$name.3" 2>/dev/null
  cmp -s "$name.out" "$work/$name.3" || fail "$name: frames cut into 20 ms frames play differently"
done
grep -q "SnakeInitialVelocity" "$work/unsound.err" || fail "unsound: no warning about the speed on standard error"

# Errors: an unknown or malformed command stops with status 2 and its line number.
printf 'new\n\n# comment\n  state  \nbogus\nstate\n' | "$tool" simulate open.xml > "$work/out" 2> "$work/err"; status=$?
[ $status -eq 2 ] || fail "unknown command: exit status $status"
[ "$(cat "$work/err")" = "line 5: unknown command" ] || fail "unknown command: stderr was '$(cat "$work/err")'"
[ "$(wc -l < "$work/out")" -eq 4 ] || fail "unknown command: the state before it should stay on stdout alone"
while IFS='|' read -r bad message; do
  printf '%s\n' "$bad" | "$tool" simulate open.xml > /dev/null 2> "$work/err"; status=$?
  [ $status -eq 2 ] || fail "'$bad': exit status $status"
  [ "$(cat "$work/err")" = "$message" ] || fail "'$bad': stderr was '$(cat "$work/err")'"
done <<'END'
frame|line 1: frame needs a whole number of milliseconds from 0
frame -16|line 1: frame needs a whole number of milliseconds from 0
frame 1e3|line 1: frame needs a whole number of milliseconds from 0
frame 1.5|line 1: frame needs a whole number of milliseconds from 0
wait x|line 1: wait needs a whole number of milliseconds from 0
new now|line 1: unknown command
load|line 1: unknown command
END
printf 'frame 1000000000\nwait 1000000000\nframe 1000000000\n' | "$tool" simulate open.xml > /dev/null 2> "$work/err"
[ "$(cat "$work/err")" = "line 3: frame would take the clock past 2147483647 milliseconds" ] ||
  fail "clock overflow: stderr was '$(cat "$work/err")'"

# Scripts that cannot be read, and output that cannot be written.
mkdir "$work/script-dir"
"$tool" simulate open.xml "$work/script-dir" > /dev/null 2> "$work/err"; status=$?
[ $status -eq 2 ] || fail "a directory as script: exit status $status"
[ "$(cat "$work/err")" = "coilrun-level: cannot read script '$work/script-dir': Is a directory" ] ||
  fail "a directory as script: stderr was '$(cat "$work/err")'"
"$tool" simulate open.xml /dev/zero > /dev/null 2> "$work/err"; status=$?
[ $status -eq 2 ] || fail "/dev/zero as script: exit status $status"
[ "$(cat "$work/err")" = "line 1: line too long" ] || fail "/dev/zero as script: stderr was '$(cat "$work/err")'"
printf 'new\nstate\n' | "$tool" simulate open.xml > /dev/full 2> "$work/err"; status=$?
[ $status -eq 1 ] || fail "output to a full disk: exit status $status"
[ "$(cat "$work/err")" = "coilrun-level: cannot write the output" ] ||
  fail "output to a full disk: stderr was '$(cat "$work/err")'"

# A level the game cannot load ends the run with the game's message and status 1.
message="Il file della scena 'missing.xml' non e' stato trovato, l'applicazione verra' chiusa"
"$tool" simulate missing.xml < /dev/null > "$work/out" 2> "$work/err"; status=$?
[ $status -eq 1 ] || fail "missing level: exit status $status"
[ "$(cat "$work/out")" = "$message" ] || fail "missing level: stdout was '$(cat "$work/out")'"
[ "$(cat "$work/err")" = "missing.xml: cannot open file: No such file or directory" ] ||
  fail "missing level: stderr was '$(cat "$work/err")'"
printf 'new\nload missing.xml\nstate\n' | "$tool" simulate open.xml > "$work/out" 2>/dev/null; status=$?
[ $status -eq 1 ] || fail "load of a missing level: exit status $status"
[ "$(cat "$work/out")" = "$message" ] || fail "load of a missing level: stdout was '$(cat "$work/out")'"
printf '<CSGGroup>\n<GameSettingsNode />\n<TexturesNode />\n<LevelGroupNode>\n</LevelGroupNode>\n</CSGGroup>\n' > "$work/nofloor.xml"
"$tool" simulate "$work/nofloor.xml" < /dev/null > /dev/null 2>&1; status=$?
[ $status -eq 1 ] || fail "level without a floor: exit status $status"
"$tool" simulate open.xml "$work/no-such-script" > /dev/null 2>&1; status=$?
[ $status -eq 2 ] || fail "missing script: exit status $status"

# Games the game recorded play through the rules to their recorded score and
# lives; a record that claims another score, or a level changed since, fails.
cd "$data/replay"
for replay in *.replay; do
  level=$(basename "$(sed -n 's/^level //p' "$replay")")
  "$tool" simulate "$level" --replay "$replay" > "$work/replay.out" 2> "$work/replay.err" ||
    fail "$replay: does not reproduce its game: $(cat "$work/replay.err")"
  score=$(sed -n 's/^result score=\([0-9]*\) lives=\([-0-9]*\) .*/score=\1 lives=\2/p' "$replay")
  grep -q "^time=[0-9]* started=[01] paused=[01] $score " "$work/replay.out" ||
    fail "$replay: the state printed is not the recorded end ($score): $(head -1 "$work/replay.out")"
done
first=$(ls *.replay | head -1)
level=$(basename "$(sed -n 's/^level //p' "$first")")
sed 's/^result score=[0-9]*/result score=99990/' "$first" > "$work/claims.replay"
"$tool" simulate "$level" --replay "$work/claims.replay" > /dev/null 2> "$work/err"; status=$?
[ $status -eq 1 ] || fail "a replay claiming another score: exit status $status"
grep -q "does not reproduce its recorded game: recorded score 99990" "$work/err" ||
  fail "a replay claiming another score: stderr was '$(cat "$work/err")'"
{ cat "$level"; echo; } > "$work/$level"
"$tool" simulate "$work/$level" --replay "$first" > /dev/null 2> "$work/err"; status=$?
[ $status -eq 1 ] || fail "a changed level: exit status $status"
[ "$(cat "$work/err")" = "coilrun-level: cannot play the replay '$first': the level '$level' has changed since this game was recorded" ] ||
  fail "a changed level: stderr was '$(cat "$work/err")'"
head -c 100 "$first" > "$work/cut.replay"
"$tool" simulate "$level" --replay "$work/cut.replay" > /dev/null 2> "$work/err"; status=$?
[ $status -eq 2 ] || fail "a cut replay: exit status $status"
grep -q "^coilrun-level: cannot use the replay '$work/cut.replay': line [0-9]*: " "$work/err" ||
  fail "a cut replay: stderr was '$(cat "$work/err")'"

# Several snakes: who plays is set before new; state prints a line a snake,
# people first, each with its number, score and lives; the same script plays
# the same game, computer snakes included.
crowd='players 2\ncomputers 2 hard\nnew\nspace\nframe 500\nplayer 2 left\nplayer 1 right\nframe 3000\nstate\n'
printf "$crowd" | "$tool" simulate "$cases/open.xml" > "$work/crowd.1" 2> "$work/err" || fail "a game of four: $(cat "$work/err")"
printf "$crowd" | "$tool" simulate "$cases/open.xml" > "$work/crowd.2" 2>/dev/null
cmp -s "$work/crowd.1" "$work/crowd.2" || fail "a game of four played twice differs"
[ "$(grep -c '^snake ' "$work/crowd.1")" -eq 8 ] || fail "a game of four: not four snake lines a state"
for n in 1 2 3 4; do
  grep -Eq "^snake .* player=$n score=[0-9]+ lives=-?[0-9]+\$" "$work/crowd.1" || fail "a game of four: no line for snake $n"
done
printf 'new\nstate\n' | "$tool" simulate "$cases/open.xml" | grep -q 'player=' && fail "a game of one names its player"
while IFS='|' read -r bad message; do
  printf '%s\n' "$bad" | "$tool" simulate "$cases/open.xml" > /dev/null 2> "$work/err"; status=$?
  [ $status -eq 2 ] || fail "'$bad': exit status $status"
  [ "$(cat "$work/err")" = "$message" ] || fail "'$bad': stderr was '$(cat "$work/err")'"
done <<'END'
players 0|line 1: players needs a number of people from 1 to 4
players 5|line 1: players needs a number of people from 1 to 4
players two|line 1: players needs a number of people from 1 to 4
computers 6 easy|line 1: computers needs a number from 0 to 5 and a skill
computers 2|line 1: computers needs a skill: easy, normal or hard
computers 2 clever|line 1: computers needs a skill: easy, normal or hard
player 2 left|line 1: player needs a person's number and left or right
player 1 up|line 1: player needs a person's number and left or right
END

echo "$failures failures"
[ $failures -eq 0 ]
