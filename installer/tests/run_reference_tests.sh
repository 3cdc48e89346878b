#!/bin/bash
# Keeps the scripting reference true: every script it shows is taken out of
# it and checked, and its worked example is installed and removed again.
#   run_reference_tests.sh <setup> <setupcheck> <reference.md> <work dir>
# In the reference, an indented block that holds a section header is either
# a script, marked on the line before it (blank lines aside) with
#   <!-- script: FOLDER/FILE -->              (setupcheck: nothing to say)
#   <!-- script: FOLDER/FILE faulty -->       (setupcheck: warnings or errors)
# or a piece of one, marked <!-- fragment -->. The blocks of one FOLDER are
# the files of one script folder. The worked example (FOLDER "worked") is
# then installed silently into a scratch folder and uninstalled, and must
# leave nothing of itself behind.
set -u
setup=$1
check=$2
reference=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
setup=$(cd "$(dirname "$setup")" && pwd)/$(basename "$setup")
check=$(cd "$(dirname "$check")" && pwd)/$(basename "$check")
problems=()

# Writes each marked block into $work/scripts/FOLDER/FILE; prints one line per
# folder ("FOLDER clean" or "FOLDER faulty"), and "unmarked LINE" for a block
# with a header and no mark.
extracted=$(awk -v out="$work/scripts" '
    function flush() {
        if (inblock && file != "") close(file)
        inblock = 0; file = ""
    }
    /^<!-- script: [^ ]+( faulty)? -->$/ {
        flush()
        split($0, w, " "); mark = w[3]; faulty = ($4 == "faulty")
        folder = mark; sub(/\/.*/, "", folder)
        if (!(folder in seen)) { seen[folder] = faulty ? "faulty" : "clean"; order[++n] = folder }
        next
    }
    /^<!-- fragment -->$/ { flush(); mark = "fragment"; next }
    /^    / {
        if (!inblock) {
            inblock = 1; start = NR; header = 0
            if (mark != "" && mark != "fragment") {
                file = out "/" mark
                dir = file; sub(/\/[^\/]*$/, "", dir)
                system("mkdir -p \"" dir "\"")
            }
            used = mark; mark = ""
        }
        if ($0 ~ /^    \[[^]]+\][ \t]*$/) header = 1
        if (file != "") print substr($0, 5) > file
        if (header && used == "" && !(start in said)) { said[start] = 1; print "unmarked " start }
        next
    }
    /^$/ { if (inblock && file != "") print "" > file; next }
    { flush(); mark = "" }
    END { flush(); for (i = 1; i <= n; i++) print order[i] " " seen[order[i]] }
' "$reference")

# the worked example's medium: the files the reference lists beside its
# script and texts
medium=$work/scripts/worked
if [ -d "$medium" ]; then
    mkdir -p "$medium/bin" "$medium/docs" "$medium/samples"
    echo "VEXA VIEWER LICENCE" > "$medium/licence.txt"
    echo "viewer data" > "$medium/bin/viewer.dat"
    echo "readme" > "$medium/docs/readme.txt"
    echo "demo" > "$medium/samples/demo.txt"
    cp "$setup" "$medium/setup"
fi

while read -r what state; do
    [ -n "$what" ] || continue
    if [ "$what" = unmarked ]; then
        problems+=("the script at line $state of the reference is not marked as a script or a fragment")
        continue
    fi
    dir=$work/scripts/$what
    (cd "$dir" && "$check" </dev/null >"$dir.check" 2>&1)
    found=$(grep -c -E ': (error|warning): ' "$dir.check")
    if [ "$state" = clean ] && [ "$found" != 0 ]; then
        problems+=("setupcheck has something to say on the reference's script $what:")
        while IFS= read -r l; do problems+=("  $l"); done < "$dir.check"
    elif [ "$state" = faulty ] && [ "$found" = 0 ]; then
        problems+=("the reference's script $what is shown as faulty, but setupcheck finds nothing")
    fi
done <<<"$extracted"

# The worked example, installed and removed in a scratch folder.
if [ ! -f "$medium/setup.ini" ]; then
    problems+=("the reference has no worked example (worked/setup.ini)")
else
    trial=$work/trial
    mkdir -p "$trial/programs" "$trial/xdg/desktop"
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\n"ProgramFilesDir"="%s"\n' \
        "$trial/programs" > "$trial/registry.reg"
    cp "$trial/registry.reg" "$trial/registry.before"
    in_trial() {
        env -u SETUP_ANSWERS -u SETUP_LOG SETUP_REGISTRY="$trial/registry.reg" XDG_DATA_HOME="$trial/xdg/data" \
            XDG_CONFIG_HOME="$trial/xdg/config" XDG_CACHE_HOME="$trial/xdg/cache" \
            XDG_DESKTOP_DIR="$trial/xdg/desktop" LANG=en_US.UTF-8 timeout 60 setsid -w "$@" </dev/null
    }
    product="$trial/programs/Vexa Viewer"
    in_trial "$medium/setup" /SILENT "$medium" >"$work/install.out" 2>&1
    status=$?
    [ "$status" = 0 ] || problems+=("the worked example's silent install exited $status: $(tail -5 "$work/install.out")")
    for f in bin/viewer.dat docs/readme.txt samples/demo.txt setup setup.ini setup.txt; do
        [ -e "$product/$f" ] || problems+=("the worked example's install did not make $f")
    done
    [ -n "$(ls "$trial/xdg/desktop" 2>/dev/null)" ] || problems+=("the worked example's install made no desktop link")
    grep -q 'Vexa Viewer' "$trial/registry.reg" || problems+=("the worked example's install left no uninstall entry")
    if [ -x "$product/setup" ]; then
        in_trial "$product/setup" /SILENT >"$work/uninstall.out" 2>&1
        status=$?
        [ "$status" = 0 ] || problems+=("the worked example's silent uninstall exited $status: $(tail -5 "$work/uninstall.out")")
        [ -e "$product" ] && problems+=("the worked example's uninstall left: $(cd "$product" && find . | sort | tr '\n' ' ')")
        [ -n "$(ls -A "$trial/xdg/desktop" 2>/dev/null)" ] && problems+=("the worked example's uninstall left desktop links")
        left=$(find "$trial/xdg/data/applications" "$trial/xdg/config/menus" -type f 2>/dev/null)
        [ -n "$left" ] && problems+=("the worked example's uninstall left menu entries: $left")
        grep -q 'Vexa Viewer' "$trial/registry.reg" && problems+=("the worked example's uninstall left its uninstall entry")
    fi
fi

if [ ${#problems[@]} -eq 0 ]; then
    echo "the reference's scripts check clean and its worked example installs and uninstalls"
    exit 0
fi
for p in "${problems[@]}"; do echo "$p"; done
exit 1
