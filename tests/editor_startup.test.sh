#!/usr/bin/env bash
# coilrun-editor's start over a flooded recovery folder: the copies are
# offered in one list without a warning per copy, and SIGTERM while that
# list is shown ends the editor at once, the copies left as they were.
# Usage: editor_startup.test.sh BIN_DIR
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash "$0" "$@"
fi
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

recovery="$work/state/coilrun/recovery"
mkdir -p "$recovery" "$work/home"
for i in $(seq 1 3000); do
    printf '<CSGGroup/>\n' > "$recovery/level-$i.xml"
    printf '%s' "$work/level-$i.xml" > "$recovery/level-$i.path"
done

env HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb \
    "$bin/coilrun-editor" > "$work/out" 2> "$work/err" &
pid=$!
# Time enough to read the folder and show the offer.
sleep 4
kill -0 "$pid" 2> /dev/null || fail "the editor ended before the signal: $(cat "$work/err")"
kill -TERM "$pid"
ended=no
for _ in $(seq 1 50); do
    if ! kill -0 "$pid" 2> /dev/null; then
        ended=yes
        break
    fi
    sleep 0.1
done
if [ "$ended" = no ]; then
    fail "SIGTERM during the recovery offer was not honoured within 5 s"
    kill -KILL "$pid"
fi
wait "$pid" || true

grep -q 'has no .path' "$work/err" && fail "warnings of copies without a .path file: $(grep -c 'has no .path' "$work/err")"
warnings=$(grep -c 'recovery:' "$work/err" || true)
[ "$warnings" -le 1 ] || fail "$warnings recovery warnings, expected at most the one about the cap"
copies=$(find "$recovery" -name 'level-*.xml' | wc -l)
[ "$copies" -eq 3000 ] || fail "$copies copies left of 3000"

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "editor start-up: all checks passed"
