#!/usr/bin/env bash
# coilrun-level rewrite and check, run as a level author would, from a directory
# whose parent holds the data files the levels name.
set -u
bin=$1
data=$2
tool="$bin/coilrun-level"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/data"
shipped="$bin/../data"
cp "$shipped/Textures/Special/notex.tga" "$work/data/floor.png"
for face in negx posx negy posy negz posz; do
  cp "$shipped/CubeMaps/Special/default_$face.png" "$work/data/sky_$face.png"
  cp "$shipped/CubeMaps/Night/night_$face.jpg" "$work/data/odd_$face.jpg"
  cp "$shipped/CubeMaps/Special/default_$face.png" "$work/data/broken_$face.png"
done
cp "$shipped/Textures/Ground/grass.jpg" "$work/data/odd_posy.jpg"
echo "not an image" > "$work/data/broken_negz.png"
cd "$work/bin"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# usage
"$tool" >/dev/null 2>&1; [ $? -eq 2 ] || fail "no arguments should exit 2"
"$tool" rewrite >/dev/null 2>&1; [ $? -eq 2 ] || fail "rewrite without a file should exit 2"
"$tool" --help | grep -q '^usage:' || fail "--help should print the usage"
"$tool" --version | grep -qE '^coilrun-level [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version should print the version"

# rewrite: the canonical form of a file, stable under a second rewrite
golden="$data/golden/every_element.xml"
"$tool" rewrite "$golden" > out1.xml 2> err1.txt; status=$?
[ $status -eq 0 ] || fail "rewrite of the golden file exited $status"
cmp -s out1.xml "$golden" || fail "rewrite of the golden file is not byte-identical"
[ -s err1.txt ] && fail "rewrite wrote the skipped blanks unasked: $(head -c 80 err1.txt)"
"$tool" rewrite --skipped "$golden" > out1.xml 2> err1.txt
cmp -s out1.xml "$golden" || fail "rewrite --skipped changed the level"
[ -s err1.txt ] || fail "the blanks the scanner skips should reach standard error when asked for"
printf '<CSGGroup>\n<Wall  Width="2.5xyz" />\n<Item/></CSGGroup>\n' > loose.xml
"$tool" rewrite loose.xml > out2.xml 2>/dev/null || fail "rewrite of a loose file failed"
"$tool" rewrite out2.xml > out3.xml 2>/dev/null || fail "rewrite of a rewritten file failed"
cmp -s out2.xml out3.xml || fail "rewriting twice changes the bytes"
grep -q 'Width = "2.500000"' out2.xml || fail "rewrite did not normalise the wall width"
printf '<a>\n<b>\n</a>\n' > broken.xml
"$tool" rewrite broken.xml > out4.xml 2> err4.txt; status=$?
[ $status -eq 1 ] || fail "rewrite of a broken file exited $status, expected 1"
[ -s out4.xml ] && fail "rewrite of a broken file wrote output"
"$tool" rewrite nonexistent.xml > /dev/null 2> err5.txt; [ $? -eq 1 ] || fail "rewrite of a missing file should exit 1"
[ -s err5.txt ] || fail "rewrite of a missing file should say why"
# A level the game reads otherwise than it is written: the reader's complaint on
# standard error with the line, nothing on standard output, from both commands.
sed 's|<LevelGroupNode SaveLightState = "1" >|&\n<CSGTransformation>\n<Matrix Label="N" a00="2"/>\n</CSGTransformation>|' \
  "$data/level_tool/good.xml" > misread.xml
"$tool" rewrite misread.xml > out6.xml 2> err6.txt; status=$?
[ $status -eq 1 ] || fail "rewrite of a misread matrix exited $status"
[ -s out6.xml ] && fail "rewrite of a misread matrix wrote: $(head -1 out6.xml)"
grep -qxF "misread.xml:14: Error in xmlMatrixRead, expected label 'M', but found 'N'" err6.txt ||
  fail "rewrite of a misread matrix said: $(cat err6.txt)"
"$tool" check misread.xml > out7.txt 2> err7.txt; status=$?
[ $status -eq 1 ] || fail "check of a misread matrix exited $status"
[ "$(cat out7.txt)" = "misread.xml:14: error: Error in xmlMatrixRead, expected label 'M', but found 'N'" ] ||
  fail "check of a misread matrix printed: $(cat out7.txt)"
[ -s err7.txt ] && fail "check of a misread matrix wrote to standard error: $(cat err7.txt)"
# Output cut short by a file-size limit leaves no half level behind.
(ulimit -f 1; exec "$tool" rewrite "$golden") > cut.xml 2> err8.txt; status=$?
[ $status -eq 1 ] || fail "rewrite past the file-size limit exited $status"
[ -s cut.xml ] && fail "rewrite past the file-size limit left $(wc -c < cut.xml) bytes"
grep -qF "coilrun-level: cannot write the output" err8.txt || fail "rewrite past the file-size limit said: $(cat err8.txt)"

# check: a sound level is silent
out=$("$tool" check "$data/level_tool/good.xml"); status=$?
[ $status -eq 0 ] || fail "check of a good level exited $status: $out"
[ -z "$out" ] || fail "check of a good level printed: $out"

# check: every problem on its own line, errors with their lines
cp "$data/level_tool/bad.xml" bad.xml
"$tool" check bad.xml good-missing.xml > check.txt 2> check-err.txt; status=$?
[ $status -eq 1 ] || fail "check of a bad level exited $status, expected 1"
[ -s check-err.txt ] && fail "check wrote to standard error: $(cat check-err.txt)"
expect() { grep -qxF -- "$1" check.txt || fail "check output lacks: $1"; }
expect "bad.xml:15: error: unknown element 'Spline'"
expect "bad.xml: error: no LevelFloor"
expect "bad.xml:6: error: TextureID 5 outside 0 to 4"
expect "bad.xml:8: error: Item type 22 outside 16 to 21"
expect "bad.xml:3: error: texture 2 '../data/missing.png' does not exist"
expect "bad.xml:3: error: texture 3 is empty but a surface uses it"
expect "bad.xml:4: error: cube map face '../data/nosky_negx.png' does not exist"
expect "bad.xml:2: warning: NormalItemsNumber 0 outside 1 to 10"
expect "bad.xml:2: warning: SnakeInitialVelocity 9 outside 2 to 5"
expect "bad.xml:11: warning: RespawnTime 4 outside 20 to 120"
expect "bad.xml:11: warning: TTLBeforePicked 30 outside 2 to 20"
expect "bad.xml:13: warning: TTLBeforePicked 1.5 outside 2 to 20"
expect "bad.xml:13: warning: Amount 2.6 outside 0.5 to 2.5"
if grep -q '^bad.xml:11: .*Amount' check.txt; then fail "the extra life's unused amount was checked"; fi
# The play rules reach the command line: the walls of size 0 at the origin still block items there.
expect "bad.xml:12: warning: Item at (0, 0) overlaps the wall at (0, 0)"
if grep '^bad.xml:12: ' check.txt | grep -qv 'overlaps the wall'; then
    fail "settings at the bounds were reported: $(grep '^bad.xml:12: ' check.txt)"
fi
if grep -q '^bad.xml:9: .*outside [0-9]* to' check.txt; then fail "a normal item's timing was checked"; fi
grep -q '^good-missing.xml: error: ' check.txt || fail "check of a missing file reports no error"
if grep -q 'outside the floor' check.txt; then fail "item outside the floor reported without a floor"; fi
if grep -q 'texture 4' check.txt; then fail "an empty texture entry that no surface uses was reported"; fi

# check: hostile levels get one line per problem that matters and a count of the rest
{
  printf '<CSGGroup>\n<TexturesNode NumTextures="2147483647"'
  for k in $(seq 12); do printf ' %d="../data/gone%d.png"' "$k" "$k"; done
  printf ' />\n<CICubeMapNode TextureBaseName="../data/odd.jpg" />\n<CSGGroup>\n'
  for _ in $(seq 20000); do printf '<CSGLight />\n'; done
  for _ in $(seq 30); do printf '<Spline />\n'; done
  printf '</CSGGroup>\n</CSGGroup>\n'
} > hostile.xml
printf '<CSGGroup>\n<CICubeMapNode TextureBaseName="../data/broken.png" />\n</CSGGroup>\n' > broken-sky.xml
"$tool" check hostile.xml broken-sky.xml > hostile.txt 2>&1; status=$?
[ $status -eq 1 ] || fail "check of a hostile level exited $status, expected 1"
while IFS= read -r line; do
  grep -qxF -- "$line" hostile.txt || fail "check output lacks: $line"
done <<'END'
hostile.xml:2: error: NumTextures 2147483647 is more than the 999 textures the game loads
hostile.xml:2: error: texture 5 '../data/gone5.png' does not exist
hostile.xml: error: and 7 more missing textures
hostile.xml:13: warning: 20000 lights; only the first 8 are lit
hostile.xml:20005: error: unknown element 'Spline'
hostile.xml: error: and 25 more unknown elements
hostile.xml:3: error: cube map faces are not squares of one size: '../data/odd_negx.jpg' 512x512, '../data/odd_posx.jpg' 512x512, '../data/odd_negy.jpg' 512x512, '../data/odd_posy.jpg' 256x256, '../data/odd_negz.jpg' 512x512, '../data/odd_posz.jpg' 512x512
END
grep -qF "broken-sky.xml:2: error: cube map face '../data/broken_negz.png' cannot be loaded: not a JPEG, PNG or TGA image" \
  hostile.txt || fail "check does not report a face it cannot decode"
[ "$(wc -l < hostile.txt)" -le 25 ] || fail "check of a hostile level printed $(wc -l < hostile.txt) lines"
grep -q "gone6" hostile.txt && fail "check shows more than five missing textures"

# check: a range warning of every item folds like any repeated kind; whole numbers print whole
{
  sed -e 's|Width = "20"|Width = "2147483647"|' -e '/^<\/LevelGroupNode>/,$d' "$data/level_tool/good.xml"
  for k in $(seq 40); do
    printf '<Item ItemTypeID = "17" PosX = "%d" PosZ = "1" RespawnTime = "4" TTLBeforePicked = "5" />\n' "$k"
  done
  printf '</LevelGroupNode>\n</CSGGroup>\n'
} > many.xml
"$tool" check many.xml > many.txt 2>&1
while IFS= read -r line; do
  grep -qxF -- "$line" many.txt || fail "check output lacks: $line"
done <<'END'
many.xml:13: warning: floor Width 2147483647 outside 5 to 99
many.xml:20: warning: RespawnTime 4 outside 20 to 120
many.xml: warning: and 35 more item values outside their usual ranges
END
[ "$(grep -c 'RespawnTime' many.txt)" -eq 5 ] || fail "check shows $(grep -c 'RespawnTime' many.txt) range warnings, not five"

# check: numbers that are not finite, which the game turns into 0 (or brings into range) as it loads
sed -e 's/PosX = "3.000000"/PosX = "nan"/' -e 's/TexScaleX = "1.000000"/TexScaleX = "inf"/' \
    -e 's/SnakeInitialVelocity = "2.000000"/SnakeInitialVelocity = "-inf"/' "$data/level_tool/good.xml" > nonfinite.xml
"$tool" check nonfinite.xml > nonfinite.txt 2>&1; status=$?
[ $status -eq 0 ] || fail "numbers the game mends made check fail ($status): $(cat nonfinite.txt)"
while IFS= read -r line; do
  grep -qxF -- "$line" nonfinite.txt || fail "check output lacks: $line"
done <<'END'
nonfinite.xml:16: warning: Item PosX nan is not a finite number; the game uses 0
nonfinite.xml:13: warning: LevelFloor TexScaleX inf is not a finite number; the game uses 0
nonfinite.xml:5: warning: SnakeInitialVelocity -inf outside 2 to 5
END
[ "$(wc -l < nonfinite.txt)" -eq 3 ] || fail "check of non-finite numbers printed: $(cat nonfinite.txt)"

# every command: output lost on a full disk is a failure, never a success
for command in "check bad.xml" "dump bad.xml" "rewrite $golden"; do
  "$tool" $command > /dev/full 2> full.txt; status=$?
  [ $status -eq 1 ] || fail "$command > /dev/full exited $status"
  grep -qF "coilrun-level: cannot write the output" full.txt || fail "$command > /dev/full said: $(cat full.txt)"
done

[ $failures -eq 0 ] && echo "level tool: all checks passed"
[ $failures -eq 0 ]
