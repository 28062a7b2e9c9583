#!/usr/bin/env bash
# coilrun-level dump: the parsed tree on standard output, failures on standard error.
set -u
bin=$1
data=$2
tool="$bin/coilrun-level"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$tool" dump "$data/xml/dump_input.xml" > "$work/out.txt" 2> "$work/err.txt"; status=$?
[ $status -eq 0 ] || fail "dump of the fixture exited $status"
cmp -s "$work/out.txt" "$data/xml/dump_expected.txt" || {
  fail "dump differs from the expected tree"
  diff "$data/xml/dump_expected.txt" "$work/out.txt"
}
[ -s "$work/err.txt" ] && fail "dump wrote the skipped blanks unasked: $(head -c 80 "$work/err.txt")"
# Asked for, the blanks skipped inside tags go to standard error, not into the tree.
"$tool" dump --skipped "$data/xml/dump_input.xml" > "$work/out-skipped.txt" 2> "$work/err.txt"
cmp -s "$work/out-skipped.txt" "$data/xml/dump_expected.txt" || fail "dump --skipped changed the tree"
[ "$(tr -d ' ' < "$work/err.txt")" = "" ] && [ -s "$work/err.txt" ] || fail "skipped blanks should reach standard error only"

printf '<a x="1"><b/>hi</a>' > "$work/small.xml"
[ "$("$tool" dump "$work/small.xml")" = "$(printf 'a\n  @x="1"\n  #text="hi"\n  b')" ] || fail "small example"

printf '<a>\n<b/>\ntext\n</a>\n<c/>\n' > "$work/broken.xml"
"$tool" dump "$work/broken.xml" > "$work/out2.txt" 2> "$work/err2.txt"; status=$?
[ $status -eq 1 ] || fail "dump of a broken file exited $status, expected 1"
[ -s "$work/out2.txt" ] && fail "dump of a broken file wrote to standard output"
grep -qx 'parse error at line 5' "$work/err2.txt" || fail "expected 'parse error at line 5', got: $(cat "$work/err2.txt")"

printf '<a>\n</b>\n' > "$work/mismatch.xml"
"$tool" dump "$work/mismatch.xml" > /dev/null 2> "$work/err3.txt"; status=$?
[ $status -eq 1 ] || fail "dump of a mismatched end tag exited $status, expected 1"
[ -s "$work/err3.txt" ] || fail "dump of a mismatched end tag should say why"

"$tool" dump "$work/missing.xml" > /dev/null 2>&1; [ $? -eq 1 ] || fail "dump of a missing file should exit 1"

"$tool" dump > /dev/null 2> "$work/usage.txt"; status=$?
[ $status -eq 2 ] || fail "dump without a file exited $status, expected 2"
grep -q '^usage:' "$work/usage.txt" || fail "dump without a file should print the usage"
"$tool" dump a.xml b.xml > /dev/null 2>&1; [ $? -eq 2 ] || fail "dump with two files should exit 2"

[ $failures -eq 0 ] || exit 1
