#!/bin/bash
# Runs two builds of zorvex on the same scenes and checks that their console
# output, exit status, .m3d and .box files are byte for byte the same: the
# proof that a change inside the converter changed nothing it writes.
# Usage: same_output.sh <zorvex A> <zorvex B> <scene or folder>...
# Each .3ds or .prj named, or found under a folder named, is converted by
# each build in a scratch folder that holds the scene's files and the other
# files of its folder (its textures).
set -euo pipefail
a=$(realpath "$1") b=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scenes=()
for arg in "$@"; do
  if [ -d "$arg" ]; then
    while IFS= read -r f; do scenes+=("$f"); done < <(find "$arg" -type f \( -iname '*.3ds' -o -iname '*.prj' \) | sort)
  else
    scenes+=("$arg")
  fi
done
failed=0 passed=0
for scene in "${scenes[@]}"; do
  dir=$(dirname "$scene") name=$(basename "$scene")
  base=${name%.*}
  for side in a b; do
    rm -rf "$work/$side" && mkdir -p "$work/$side"
    # the scene's own files and whatever else the folder holds (textures),
    # but no other scene nor any output
    find "$dir" -maxdepth 1 -type f \( -iname "$base.*" -o ! \( -iname '*.3ds' -o -iname '*.prj' \
         -o -iname '*.m3d' -o -iname '*.box' \) \) ! -iname "$base.m3d" ! -iname "$base.box" \
         -exec cp {} "$work/$side/" \;
  done
  set +e
  (cd "$work/a" && "$a" "$name" >"$work/a.out" 2>&1); sa=$?
  (cd "$work/b" && "$b" "$name" >"$work/b.out" 2>&1); sb=$?
  set -e
  ok=1
  [ $sa = $sb ] || { echo "$scene: exit status $sa against $sb"; ok=0; }
  cmp -s "$work/a.out" "$work/b.out" || { echo "$scene: console output differs"; diff "$work/a.out" "$work/b.out" | head -10; ok=0; }
  for ext in m3d box; do
    fa="$work/a/$base.$ext" fb="$work/b/$base.$ext"
    if [ -e "$fa" ] || [ -e "$fb" ]; then
      cmp -s "$fa" "$fb" 2>/dev/null || { echo "$scene: .$ext differs"; ok=0; }
    fi
  done
  if [ $ok = 1 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "same output: $passed scenes alike, $failed differ"
[ $failed = 0 ]
