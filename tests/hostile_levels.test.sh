#!/usr/bin/env bash
# coilrun-level on hostile input: paths that are no level file are refused at
# once by every command, and simulate plays every kept hostile level to the end
# with a finite state.
set -u
bin=$1
data=$2
tool="$bin/coilrun-level"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkfifo "$work/level.fifo"
printf '<CSGGroup>' > "$work/large.xml"
truncate -s 67108865 "$work/large.xml" # one byte past 64 MB, sparse
mkdir "$work/level.xml"
for path in "$work/level.fifo" /dev/zero "$work/level.xml" "$work/large.xml"; do
  case $path in
    *large.xml) reason="file too large: more than 64 MB" ;;
    *) reason="cannot open file: not a regular file" ;;
  esac
  for command in check simulate dump rewrite; do
    timeout 10 "$tool" $command "$path" < /dev/null > "$work/out" 2> "$work/err"; status=$?
    [ $status -eq 1 ] || fail "$command $path: exit status $status"
    case $command in
      check) grep -qF "$path: error: $reason" "$work/out" || fail "check $path: said '$(cat "$work/out")'" ;;
      # The file is there but cannot be used: not the game's "not found" line, but why.
      simulate) grep -qF "The level file '$path' cannot be loaded: $reason" "$work/err" ||
                  fail "simulate $path: said '$(cat "$work/out" "$work/err")'" ;;
      *) grep -qF "$path: $reason" "$work/err" || fail "$command $path: said '$(cat "$work/err")'" ;;
    esac
  done
done

# Each kept level (the part before its script) played for a minute of game time, turning.
script=$'new\nspace\n'
for i in $(seq 1 40); do script+=$'frame 700\nleft\nframe 700\nright\nspace\n'; done
script+=$'frame 3600000\nstate\n'
for input in "$data"/game-fuzz-regressions/*; do
  name=$(basename "$input")
  sed '/^<\/CSGGroup>$/q' "$input" > "$work/level.xml.$name"
  printf '%s' "$script" | timeout 20 "$tool" simulate "$work/level.xml.$name" > "$work/out" 2> /dev/null; status=$?
  [ $status -eq 0 ] || fail "simulate $name: exit status $status"
  grep -qiE 'nan|inf' "$work/out" && fail "simulate $name: a number is not finite: $(grep -iE 'nan|inf' "$work/out" | head -1)"
  grep -q '^snake ' "$work/out" || fail "simulate $name: no state"
done

echo "$failures failures"
[ $failures -eq 0 ]
