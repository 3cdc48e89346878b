#!/bin/bash
# Installers running at once, on one destination folder, one program group
# and one registry:
#   run_concurrency_test.sh <setup> <work dir>
# 1. Runs with registries of their own, all adding two partitions to one
#    qolt.ini and three shortcuts to one program group: every run that exits
#    0 has its lines in qolt.ini and its entries in the group's merged menu,
#    and nothing is left beside them (temporary or lock files).
# 2. Runs on one registry, half of them failing: the runs that go never
#    overlap (the others are refused with exit status 1 before doing
#    anything), and the failure mark is that of the last run that went.
# Everything happens below a scratch folder inside the work dir.
set -u
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2
runs=${CONCURRENT_RUNS:-20}
rounds=${CONCURRENT_ROUNDS:-4}
mkdir -p "$work"
scratch=$(mktemp -d "$(cd "$work" && pwd)/round.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# start_runs ROUND REGISTRY_OF(i): writes src/<i>/setup.ini first (by the
# caller), then starts every run at once and waits for them all
start_runs() {
    local dir=$1 i
    local pids=()
    for ((i = 0; i < runs; i++)); do
        local reg=$2
        [ "$reg" = own ] && reg="$dir/reg/$i.reg"
        # each waits for the others to be ready, so that all start together
        (while [ ! -e "$dir/go" ]; do sleep 0.01; done
         XDG_DATA_HOME="$dir/xdg/data" XDG_CONFIG_HOME="$dir/xdg/config" XDG_CACHE_HOME="$dir/xdg/cache" \
            XDG_DESKTOP_DIR="$dir/xdg/desktop" SETUP_REGISTRY="$reg" \
            "$setup" /SILENT "$dir/src/$i" >"$dir/out/$i.txt" 2>"$dir/err/$i.txt" </dev/null
         echo $? >"$dir/status/$i") &
        pids+=($!)
    done
    sleep 0.2
    touch "$dir/go"
    wait "${pids[@]}"
}

prepare_round() {
    local dir=$1
    mkdir -p "$dir/dst" "$dir/reg" "$dir/out" "$dir/err" "$dir/status" "$dir/xdg"
}

# ---- 1. one qolt.ini and one program group, registries of their own
for ((round = 0; round < rounds; round++)); do
    dir="$scratch/files$round"
    prepare_round "$dir"
    for ((i = 0; i < runs; i++)); do
        mkdir -p "$dir/src/$i"
        {
            printf '[Setup]\nset DSTDIR "%s"\nAddPartition "r%da"\nAddPartition "r%db"\n' "$dir/dst" "$i" "$i"
            printf 'set PROGRAMGROUP "Grp"\nMkPgmGroup PROGRAMGROUP\n'
            for part in a b c; do printf 'MkLink "app" "run%d%s"\n' "$i" "$part"; done
        } >"$dir/src/$i/setup.ini"
    done
    start_runs "$dir" own
    menu="$dir/xdg/config/menus/applications-merged/vexa-Grp.menu"
    ok=0
    for ((i = 0; i < runs; i++)); do
        status=$(cat "$dir/status/$i")
        if [ "$status" = 0 ]; then
            ok=$((ok + 1))
            for part in a b; do
                grep -qxF "disk r$i$part\\part2\\ 0" "$dir/dst/Qolt.ini" 2>/dev/null ||
                    grep -qxF "disk r$i$part\\part2\\ 0" "$dir/dst/qolt.ini" 2>/dev/null ||
                    fail "round $round: run $i exited 0 but its line r$i$part is not in qolt.ini"
            done
            for part in a b c; do
                [ -f "$dir/xdg/data/applications/Grp/run$i$part.desktop" ] ||
                    fail "round $round: run $i made no shortcut run$i$part"
                grep -qF "<Filename>Grp-run$i$part.desktop</Filename>" "$menu" 2>/dev/null ||
                    fail "round $round: run $i exited 0 but the group's menu lacks its entry run$i$part"
            done
        elif ! grep -q 'locked for too long\|cannot lock' "$dir/err/$i.txt"; then
            fail "round $round: run $i exited $status: $(head -c 300 "$dir/err/$i.txt")"
        fi
    done
    lines=$(cat "$dir"/dst/[Qq]olt.ini 2>/dev/null | wc -l)
    [ "$lines" -ge $((2 * ok)) ] && [ "$lines" -le $((2 * runs)) ] ||
        fail "round $round: qolt.ini holds $lines lines for $ok runs that exited 0"
    left=$(cd "$dir/dst" && ls -A | grep -v '^[Qq]olt\.ini$')
    [ -z "$left" ] || fail "round $round: left beside qolt.ini: $left"
    left=$(ls -A "$dir/xdg/config/menus/applications-merged" | grep -v '^vexa-Grp\.menu$')
    [ -z "$left" ] || fail "round $round: left beside the menu: $left"
done

# ---- 2. one registry: one run at a time, the mark of the last one that went
for ((round = 0; round < rounds; round++)); do
    dir="$scratch/mark$round"
    prepare_round "$dir"
    log="$dir/runs.log"
    for ((i = 0; i < runs; i++)); do
        mkdir -p "$dir/src/$i"
        {
            printf '[Setup]\nset DSTDIR "%s"\nAppendFile "begin %d" "%s"\nAddPartition "r%d"\n' "$dir/dst" "$i" "$log" "$i"
            printf 'AppendFile "end %d" "%s"\n' "$i" "$log"
            if ((i % 2)); then printf 'quiterr "failed" "run %d"\n' "$i"; else printf 'InstallSuccess\n'; fi
        } >"$dir/src/$i/setup.ini"
    done
    start_runs "$dir" "$dir/registry.reg"
    went=0
    last=""
    open=""
    while read -r word i; do
        if [ "$word" = begin ]; then
            [ -z "$open" ] || fail "mark round $round: run $i began while run $open was running"
            open=$i
            went=$((went + 1))
        else
            [ "$open" = "$i" ] || fail "mark round $round: run $i ended while run ${open:-none} was running"
            open=""
            last=$i
        fi
    done <"$log"
    [ "$went" -ge 1 ] || fail "mark round $round: no run went"
    for ((i = 0; i < runs; i++)); do
        status=$(cat "$dir/status/$i")
        if grep -qx "begin $i" "$log"; then
            expected=$((i % 2))
            [ "$status" = "$expected" ] || fail "mark round $round: run $i went and exited $status"
        else
            [ "$status" = 1 ] && grep -q 'another setup is running' "$dir/err/$i.txt" ||
                fail "mark round $round: run $i did not go and exited $status: $(head -c 300 "$dir/err/$i.txt")"
            grep -qF "disk r$i\\" "$dir"/dst/[Qq]olt.ini && fail "mark round $round: refused run $i wrote qolt.ini"
        fi
    done
    mark=absent
    grep -qi '^"InstallFailled"=' "$dir/registry.reg" && mark=present
    if [ -n "$last" ]; then
        want=absent
        ((last % 2)) && want=present
        [ "$mark" = "$want" ] || fail "mark round $round: the last run that went was $last, and the mark is $mark"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures concurrency problem(s)"
    exit 1
fi
echo "concurrent runs: every line, entry and mark kept ($rounds rounds of $runs runs)"
