#!/usr/bin/env bash
# coilrun-editor's command line: --help and --version answer on standard
# output without a display; a command line the editor cannot take is refused
# on standard error before any window opens.
# Usage: editor_cli.test.sh BIN_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect CODE PATTERN STREAM ARGS...: runs the editor with no display at all.
expect() {
    local code=$1 pattern=$2 stream=$3
    shift 3
    local rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY "$@" > "$work/out" 2> "$work/err" || rc=$?
    [ "$rc" -eq "$code" ] || fail "$*: exit $rc, expected $code ($(cat "$work/err"))"
    grep -q -- "$pattern" "$work/$stream" || fail "$*: no '$pattern' on std$stream: $(cat "$work/$stream")"
}

expect 0 '^usage: coilrun-editor' out "$bin/coilrun-editor" --help
# The one version of all three programs.
version=$("$bin/coilrun-level" --version | cut -d' ' -f2)
expect 0 "^coilrun-editor $version\$" out "$bin/coilrun-editor" --version
expect 0 "^coilrun-editor $version\$" out "$bin/coilrun-editor" ../Levels/ground.xml --version
[ ! -s "$work/err" ] || fail "--version wrote to standard error: $(cat "$work/err")"
# Refusals come after Qt has taken its own options, on a platform that needs no display.
expect 2 'unknown option --bogus' err env QT_QPA_PLATFORM=offscreen "$bin/coilrun-editor" --bogus
expect 2 'one level at a time' err env QT_QPA_PLATFORM=offscreen "$bin/coilrun-editor" a.xml b.xml

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "editor command line: all checks passed"
