#!/usr/bin/env bash
# scripts/package from this checkout: the two packages, their file lists and dependencies,
# lintian clean of errors and warnings, and the game and the level tool run from the
# unpacked package as from an installed one.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
command -v dpkg-buildpackage > /dev/null && command -v dh > /dev/null ||
  { echo "dpkg-buildpackage or debhelper missing (scripts/install-deps brings them)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$top/scripts/package" "$work/out" > "$work/package.txt" 2>&1 || { cat "$work/package.txt"; fail "scripts/package failed"; }
game=$(ls "$work"/out/coilrun_*.deb 2>/dev/null | head -1)
editor=$(ls "$work"/out/coilrun-editor_*.deb 2>/dev/null | head -1)
[ -n "$game" ] && [ -n "$editor" ] || { echo "FAIL: no packages made"; exit 1; }
version=$("$1/coilrun" --version | cut -d' ' -f2)
[ "$(dpkg-deb -f "$game" Version)" = "$version" ] || fail "the package's version is not the programs' $version"

files() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|'; }
files "$game" > "$work/game.txt"
files "$editor" > "$work/editor.txt"
for f in /usr/games/coilrun /usr/games/coilrun-level /usr/share/coilrun/Levels/ground.xml \
         /usr/share/coilrun/data/Fonts/hudchars.tga /usr/share/coilrun/data/Sounds/eat.wav \
         /usr/share/applications/org.coilrun.Coilrun.desktop /usr/share/applications/org.coilrun.CoilrunPlay.desktop \
         /usr/share/metainfo/org.coilrun.Coilrun.metainfo.xml /usr/share/mime/packages/org.coilrun.Coilrun.xml \
         /usr/share/icons/hicolor/256x256/apps/org.coilrun.Coilrun.png /usr/share/man/man6/coilrun.6.gz \
         /usr/share/man/man1/coilrun-level.1.gz /usr/share/doc/coilrun/copyright; do
  grep -qx "$f" "$work/game.txt" || fail "coilrun lacks $f"
done
for f in /usr/bin/coilrun-editor /usr/share/coilrun/res/Item_insert.cur \
         /usr/share/applications/org.coilrun.CoilrunEditor.desktop \
         /usr/share/metainfo/org.coilrun.CoilrunEditor.metainfo.xml \
         /usr/share/icons/hicolor/256x256/apps/org.coilrun.CoilrunEditor.png /usr/share/man/man1/coilrun-editor.1.gz; do
  grep -qx "$f" "$work/editor.txt" || fail "coilrun-editor lacks $f"
done
# Each file in one package, nothing outside /usr, no build leftovers.
sort "$work/game.txt" "$work/editor.txt" | grep -v '/$' | uniq -d | sed 's/^/in both packages: /' | while read -r l; do fail "$l"; done
grep -hv '^/usr/' "$work/game.txt" "$work/editor.txt" | grep -vx '/' | while read -r l; do fail "outside /usr: $l"; done
grep -hE '\.(o|a|cmake|qrc)$|CMakeFiles|/build/' "$work/game.txt" "$work/editor.txt" | while read -r l; do fail "build file: $l"; done
[ "$(grep -c '^/usr/share/coilrun/Levels/.*\.xml$' "$work/game.txt")" -eq "$(ls "$top/Levels" | wc -l)" ] ||
  fail "not every level packaged"

# Dependencies come from the binaries, so the libraries they link are there.
for lib in libdevil1c2 libglut3.12 libsdl2-2.0-0; do
  dpkg-deb -f "$game" Depends | grep -q "$lib" || fail "coilrun does not depend on $lib: $(dpkg-deb -f "$game" Depends)"
done
dpkg-deb -f "$editor" Depends | grep -q "libqt6widgets6" || fail "coilrun-editor does not depend on Qt"
dpkg-deb -f "$editor" Depends | grep -q "coilrun (= $version)" || fail "coilrun-editor does not depend on its game's data"

if command -v lintian > /dev/null; then
  lintian --fail-on error,warning "$game" "$editor" > "$work/lintian.txt" 2>&1 || fail "lintian: $(cat "$work/lintian.txt")"
fi

# Unpacked, the level tool finds the packaged levels and the game its data from anywhere.
dpkg-deb -x "$game" "$work/root"
(cd / && "$work/root/usr/games/coilrun-level" check "$work"/root/usr/share/coilrun/Levels/*.xml) > "$work/check.txt" 2>&1 ||
  fail "the packaged level tool: $(head -3 "$work/check.txt")"
[ "$("$work/root/usr/games/coilrun" --version)" = "$("$1/coilrun" --version)" ] || fail "the packaged game is not this build's"

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "package: all checks passed"
