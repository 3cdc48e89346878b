#!/bin/bash
# m3dview's command line: the pictures' names, the exit statuses, --version.
# Usage: command_line.sh <zorvex> <m3dview> <make_fixtures> <project version>
set -uo pipefail
zorvex=$(realpath "$1") m3dview=$(realpath "$2") fixtures=$(realpath "$3") version=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$fixtures" "$work" >/dev/null
cd "$work/vexa/demo"
"$zorvex" house.prj >/dev/null
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# run <expected status> <args...>: runs m3dview, keeps its output in out
run() {
  local want=$1; shift
  "$m3dview" "$@" >out 2>err
  local got=$?
  [ "$got" = "$want" ] || fail "m3dview $*: status $got, expected $want ($(cat out err))"
}
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; }
is_svg() { head -c 200 "$1" | grep -q '<svg'; }

run 0 house.m3d
is_svg house.svg || fail "house.svg not written"
[ ! -e house.png ] || fail "a PNG without --png"
run 0 --png house.m3d
is_png house.png || fail "house.png not written"
run 0 --png -o pictures.svg house.m3d
is_svg pictures.svg && is_png pictures.png || fail "-o pictures.svg --png"
run 0 -o only.png house.m3d
is_png only.png && [ ! -e only.svg ] || fail "-o only.png writes the PNG alone"
run 2 -o nowhere/x.svg house.m3d
run 0 --check house.m3d
grep -q '^house.m3d : sain : 4 materiaux, 5 maillages' out || fail "--check counts: $(cat out)"
grep -q '^house.box : sain : 4 boites, 2 liens' out || fail "--check .box: $(cat out)"
# a damaged file: its line, status 1, and no picture
sed '3d' house.m3d > bad.m3d
run 1 --check bad.m3d
grep -q '^bad.m3d:3: erreur : ' out || fail "damaged file: $(cat out)"
run 1 bad.m3d
[ ! -e bad.svg ] || fail "a picture of a damaged file"
# a damaged .box beside a sound .m3d
cp house.m3d boxed.m3d && sed '1s/.*/5/' house.box > boxed.box
run 1 --check boxed.m3d
grep -q '^boxed.box:[0-9]*: erreur : ' out || fail "damaged .box: $(cat out)"
# refusals and unreadable files
run 2
run 2 --bogus house.m3d
run 2 --check --png house.m3d
run 2 -o a.svg house.m3d house.m3d
run 2 missing.m3d
run 2 -o
run 0 --help
grep -q -- '--check' out || fail "--help does not tell --check"
run 0 --version
expected="m3dview ${version:-dev}"
[ "$(cat out)" = "$expected" ] || fail "--version printed '$(cat out)', expected '$expected'"
[ $failed = 0 ] && echo "ok: m3dview command line"
exit $failed
