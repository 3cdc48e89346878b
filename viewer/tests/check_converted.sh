#!/bin/bash
# Converts every end-to-end fixture, every benchmark scene, Debian's real
# 3D Studio models (when installed) and the bundled example with zorvex,
# and checks each .m3d (and .box) made with m3dview --check.
# Usage: check_converted.sh <zorvex> <m3dview> <make_fixtures> <gen_scenes> <examples dir>
set -euo pipefail
zorvex=$(realpath "$1") m3dview=$(realpath "$2") fixtures=$(realpath "$3") gen=$(realpath "$4") examples=$(realpath "$5")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$fixtures" "$work/fixtures"
mkdir -p "$work/bench" "$work/real"
"$gen" "$work/bench"
cp -r "$examples" "$work/examples"
for f in /usr/share/assimp/models/3DS/*.[3][dD][sS]; do
  [ -e "$f" ] && cp "$f" "$work/real/"
done
cd "$work"
mapfile -t scenes < <(find . -iname '*.3ds' | sort)
# several scenes in one run; the damaged and empty fixtures end with 1 or 255
set +e
"$zorvex" "${scenes[@]}" > zorvex.out
set -e
converted=$(grep -c '^resume : .* : convertie' zorvex.out || true)
mapfile -t made < <(find . -name '*.m3d' | sort)
echo "${#scenes[@]} scenes, $converted converted, ${#made[@]} .m3d files"
[ "$converted" -eq "${#made[@]}" ] || { echo "FAIL: a converted scene left no .m3d"; exit 1; }
[ "${#made[@]}" -ge 20 ] || { echo "FAIL: too few scenes converted"; cat zorvex.out; exit 1; }
status=0
"$m3dview" --check "${made[@]}" > check.out || status=$?
grep -v ': note : ' check.out || true
if [ $status -ne 0 ]; then echo "FAIL: m3dview --check ended with $status"; exit 1; fi
sound=$(grep -c '\.m3d : sain : ' check.out)
[ "$sound" -eq "${#made[@]}" ] || { echo "FAIL: $sound of ${#made[@]} files told sound"; exit 1; }
boxes=$(find . -name '*.box' | wc -l)
[ "$(grep -c '\.box : sain : ' check.out)" -eq "$boxes" ] || { echo "FAIL: not every .box checked"; exit 1; }
echo "ok: every .m3d ($sound) and .box ($boxes) made by zorvex is sound"
