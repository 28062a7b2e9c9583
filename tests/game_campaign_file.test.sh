#!/usr/bin/env bash
# A campaign of the player's own from the command line: a file that cannot be
# used is refused before any window opens, and a good one starts at once.
set -u
bin=$1
cd "$bin"
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

printf 'title Nothing\n' > "$work/empty.campaign"
printf 'ground.xml items=oops\n' > "$work/bad.campaign"
mkdir "$work/folder.campaign"
while IFS='|' read -r file reason; do
  DISPLAY= ./coilrun --campaign "$file" > /dev/null 2> "$work/err"; status=$?
  [ $status -eq 1 ] || fail "$file: exit status $status"
  [ "$(cat "$work/err")" = "coilrun: cannot play the campaign '$file': $reason" ] ||
    fail "$file: stderr was '$(cat "$work/err")'"
done <<LIST
$work/none.campaign|cannot open file: No such file or directory
$work/folder.campaign|cannot open file: not a regular file
$work/empty.campaign|no level files listed
LIST
DISPLAY= ./coilrun --campaign "$work/bad.campaign" > /dev/null 2> "$work/err"; status=$?
[ $status -eq 1 ] && grep -q "^coilrun: cannot play the campaign '$work/bad.campaign': line 1: " "$work/err" ||
  fail "a bad goal: status $status, stderr '$(cat "$work/err")'"

# Started, the campaign keeps where it is at once: its first level, five lives.
printf '%s/../Levels/level2_desert.xml items=3\n' "$PWD" > "$work/mine.campaign"
xvfb-run -a -s '-screen 0 1024x768x24' timeout 5 ./coilrun --quiet --mute --windowed \
  --campaign "$work/mine.campaign" > /dev/null 2> "$work/err"
progress=$work/data/coilrun/campaign-progress
grep -qP '^mine\t0\t0\t5$' "$progress" 2> /dev/null ||
  fail "the campaign did not start: progress '$(cat "$progress" 2> /dev/null)', stderr '$(cat "$work/err")'"

rm -rf "$work"
[ $failures -eq 0 ]
