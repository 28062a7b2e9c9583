#!/usr/bin/env bash
# cmake --install into a temporary prefix: the layout, the desktop entries and
# man pages, and the installed game started from / under its own Xvfb, where
# it must find its data, levels and sounds through the share directory.
set -u
bin=$(cd "$1" && pwd)
if [ -z "${COILRUN_INSTALL_INNER:-}" ]; then
  export COILRUN_INSTALL_INNER=1
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash "$0" "$@"
fi
build=$(cd "$bin/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }

expected=(
  bin/coilrun bin/coilrun-level
  share/coilrun/data/Fonts/hudchars.tga share/coilrun/data/Textures/Special/notex.tga
  share/coilrun/data/Sounds/eat.wav share/coilrun/Levels/ground.xml
  share/applications/org.coilrun.Coilrun.desktop share/applications/org.coilrun.CoilrunPlay.desktop
  share/man/man6/coilrun.6 share/man/man1/coilrun-level.1
  share/metainfo/org.coilrun.Coilrun.metainfo.xml share/doc/coilrun/LICENSE
  share/mime/packages/org.coilrun.Coilrun.xml
  share/coilrun/data/Icons/64x64/coilrun.png
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/org.coilrun.Coilrun.png")
done
if [ -x "$bin/coilrun-editor" ]; then
  expected+=(bin/coilrun-editor share/applications/org.coilrun.CoilrunEditor.desktop share/man/man1/coilrun-editor.1
             share/metainfo/org.coilrun.CoilrunEditor.metainfo.xml
             share/icons/hicolor/256x256/apps/org.coilrun.CoilrunEditor.png share/coilrun/res/Item_insert.cur)
fi
[ -x "$prefix/bin/coilrun" ] || fail "bin/coilrun is not executable"
[ -n "$(find "$prefix/share/coilrun/data/Icons" -name coilrun-editor.png)" ] &&
  fail "the editor's icons were installed twice (also under share/coilrun/data)"
for info in "$prefix"/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --pedantic --no-net "$info" > "$work/metainfo.txt" 2>&1 ||
    fail "$(basename "$info"): $(cat "$work/metainfo.txt")"
  grep -q "<release version=\"$("$prefix/bin/coilrun" --version | cut -d' ' -f2)\"" "$info" ||
    fail "$(basename "$info"): the newest release is not the programs' version"
  id=$(basename "$info" .metainfo.xml)
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$info" || fail "$id: launches no $id.desktop"
  [ -e "$prefix/share/applications/$id.desktop" ] || fail "$id: no desktop entry of that id"
  [ -e "$prefix/share/icons/hicolor/64x64/apps/$id.png" ] || fail "$id: no icon of that id"
done
[ "$("$prefix/bin/coilrun" --version | cut -d' ' -f2)" = "$("$prefix/bin/coilrun-level" --version | cut -d' ' -f2)" ] ||
  fail "coilrun and coilrun-level differ in version"
if [ -x "$prefix/bin/coilrun-editor" ]; then
  [ "$("$prefix/bin/coilrun" --version | cut -d' ' -f2)" = "$("$prefix/bin/coilrun-editor" --version | cut -d' ' -f2)" ] ||
    fail "coilrun and coilrun-editor differ in version"
fi
# The window classes the programs set: the game its id (game_desktop checks the window), the
# editor the name it runs under, which Qt gives as the instance.
for entry in "$prefix"/share/applications/org.coilrun.Coilrun*.desktop; do
  class=org.coilrun.Coilrun
  case $entry in *Editor.desktop) class=coilrun-editor ;; esac
  grep -q "^StartupWMClass=$class\$" "$entry" || fail "$(basename "$entry"): StartupWMClass is not $class"
  icon=$(basename "$entry" .desktop); [ "$icon" = org.coilrun.CoilrunPlay ] && icon=org.coilrun.Coilrun
  grep -q "^Icon=$icon\$" "$entry" || fail "$(basename "$entry"): not its id's icon"
done

# A level is a level file to the desktop, whatever its name, and other XML stays XML.
if command -v update-mime-database > /dev/null && command -v gio > /dev/null; then
  update-mime-database "$prefix/share/mime" > "$work/mime.txt" 2>&1 || fail "update-mime-database: $(cat "$work/mime.txt")"
  mkdir -p "$work/files"
  cp "$build/Levels/ground.xml" "$work/files/any-name.xml"
  printf '<?xml version="1.0"?>\n<CSGGroup/>\n' > "$work/files/declared.xml"
  printf '<config><CSGGroup/></config>\n' > "$work/files/other.xml"
  type() { XDG_DATA_DIRS="$prefix/share:/usr/share" gio info -a standard::content-type "$1" 2>/dev/null |
           sed -n 's/.*standard::content-type: //p'; }
  [ "$(type "$work/files/any-name.xml")" = application/x-coilrun-level ] ||
    fail "a level is $(type "$work/files/any-name.xml") to the desktop"
  for other in declared other; do
    [ "$(type "$work/files/$other.xml")" = application/xml ] || fail "$other.xml is $(type "$work/files/$other.xml")"
  done
  grep -q '^MimeType=application/x-coilrun-level;$' "$prefix/share/applications/org.coilrun.CoilrunEditor.desktop" ||
    fail "the editor does not open levels"
  grep -q '^Exec=coilrun --quiet --play %f$' "$prefix/share/applications/org.coilrun.CoilrunPlay.desktop" ||
    fail "the game does not offer to play a level"
fi
[ "$(ls "$prefix/share/coilrun/Levels" | wc -l)" -eq "$(ls "$build/Levels/" | wc -l)" ] || fail "not every level installed"

for entry in "$prefix"/share/applications/*.desktop; do
  desktop-file-validate "$entry" > "$work/validate.txt" 2>&1 || fail "$(basename "$entry"): $(cat "$work/validate.txt")"
done
for page in "$prefix"/share/man/man*/*; do
  out=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
  [ -z "$out" ] || fail "$(basename "$page"): $out"
done

# The installed tool checks the installed levels from any directory.
(cd / && "$prefix/bin/coilrun-level" check "$prefix"/share/coilrun/Levels/*.xml) > "$work/check.txt" 2>&1 \
  || fail "installed coilrun-level check from /: $(head -3 "$work/check.txt")"

# The installed game, started from /, shows its menu over ground.xml with every file found.
export XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
# SDL's silent audio driver, so that the effects are loaded (and missing ones reported) here too.
export SDL_AUDIODRIVER=dummy
(cd / && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$prefix/bin/coilrun") > "$work/out.txt" 2>&1 &
game=$!
wid=$(timeout 30 xdotool search --sync --name '^Coilrun$' | head -1)
if [ -z "$wid" ]; then
  fail "the installed game opened no window: $(head -c 300 "$work/out.txt")"
else
  xdotool windowfocus --sync "$wid"
  # A loaded machine may take a while over the first frames: look again until they show, for up to 30 s.
  for _ in $(seq 30); do
    sleep 1
    import -window root "$work/menu.png"
    red=$(/usr/bin/convert-im6.q16 "$work/menu.png" -crop 260x80+452+36 +repage -fx 'r>0.9&&g>0.3&&g<0.95&&b<0.6?1:0' -format '%[fx:mean]' info:)
    # The floor's grass texture, not the magenta fallback, fills the middle of the screen.
    green=$(/usr/bin/convert-im6.q16 "$work/menu.png" -crop 200x100+412+450 +repage -fx 'g>r&&g>b?1:0' -format '%[fx:mean]' info:)
    awk -v r="$red" -v g="$green" 'BEGIN { exit !(r >= 0.02 && g >= 0.5) }' && break
  done
  awk -v v="$red" 'BEGIN { exit !(v >= 0.02) }' || fail "no menu entries on screen (menu colour fraction $red)"
  awk -v v="$green" 'BEGIN { exit !(v >= 0.5) }' || fail "the level's textures were not found (green fraction $green)"
  xdotool key q
fi
for _ in $(seq 300); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
if kill -0 $game 2>/dev/null; then
  fail "the installed game did not end on q"
  kill $game
fi
wait $game || fail "the installed game exited with status $?"
grep -q "non e' stato trovato" "$work/out.txt" && fail "the installed game did not find its level"
grep -q "Warning: sound" "$work/out.txt" && fail "the installed game did not find its sounds: $(grep -m1 'Warning: sound' "$work/out.txt")"

if [ $failures -ne 0 ]; then
  cp "$work/menu.png" /tmp/install-menu.png 2>/dev/null && echo "screenshot kept in /tmp/install-menu.png"
  echo "$failures failed"
  exit 1
fi
echo "install: all checks passed"
