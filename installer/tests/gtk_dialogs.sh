#!/bin/bash
# Drives setup's GTK front end in an X server of its own (xvfb-run) with the
# keyboard and the mouse (xdotool), as a person would: every window of
# gtk_dialogs/setup.ini, the chooser's new folder and change of destination,
# its refusals; checks what they answered against a run of the same script
# from an answers file, keeps a screenshot of each window in
# <build>/installer/gtk-screenshots, and checks who answers when the module
# or the display is missing.
#   gtk_dialogs.sh <build dir>
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
if [ "${2:-}" != "--inside" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$build" --inside
fi
setup=$build/installer/setup
module=$build/installer/setup-gtk.so
shots=$build/installer/gtk-screenshots
mkdir -p "$shots"
scratch=$(mktemp -d "$build/installer/gtk-runs.XXXXXX")
trap '[ "$status" = 0 ] && rm -rf "$scratch"' EXIT
# no settings daemon here: the chooser keeps its settings in memory
export LANG=C.UTF-8 LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
unset SETUP_ANSWERS SETUP_UI WAYLAND_DISPLAY
# every run's registry, install records, menus, desktop, fonts and temporary
# files stay in the scratch folder, never the user's (the example below names
# a registry of its own)
export SETUP_REGISTRY=$scratch/registry.reg XDG_DATA_HOME=$scratch/xdg/data XDG_CONFIG_HOME=$scratch/xdg/config \
    XDG_CACHE_HOME=$scratch/xdg/cache XDG_DESKTOP_DIR=$scratch/xdg/desktop TMPDIR=$scratch
status=0
failures=0
run_name=""
fail() { echo "FAIL gtk dialogs ($run_name): $*"; status=1; failures=$((failures + 1)); }

# The newest visible window with exactly this title; empty after 30 s (a
# loaded machine, a sanitizer build, can be slow to show one).
win() {
    local i id
    for i in $(seq 1 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
        [ -n "$id" ] && { sleep 0.3; echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
up() { w=$(win "$1") || { fail "no window \"$1\" ($2)"; return 1; }; }
count() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
gone() {
    local i
    for i in $(seq 1 200); do [ "$(count "$1")" = "${2:-0}" ] && return 0; sleep 0.1; done
    fail "the window \"$1\" is still open ($3)"
}
key() { xdotool windowfocus --sync "$w" 2>/dev/null; xdotool key --clearmodifiers "$@" 2>/dev/null; sleep 0.4; }
typein() { xdotool windowfocus --sync "$w" 2>/dev/null; xdotool type --delay 40 "$1" 2>/dev/null; sleep 0.4; }
# clicks at x y from the window's right (negative x) or left, and from its bottom
click_from_bottom() {
    local geo x WINDOW X Y WIDTH HEIGHT SCREEN
    geo=$(xdotool getwindowgeometry --shell "$w")
    eval "$geo"
    x=$1
    [ "$x" -lt 0 ] && x=$((WIDTH + x))
    xdotool mousemove --window "$w" "$x" $((HEIGHT - $2)) click 1 2>/dev/null
    sleep 0.5
}
# what the screen shows of the window (another window over it included)
shot() {
    local geo WINDOW X Y WIDTH HEIGHT SCREEN
    geo=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)
    eval "$geo"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/$1.png" 2>/dev/null || fail "no screenshot of $1"
}
pixel() { convert "$shots/$1.png" -format "%[pixel:p{$2,$3}]" info:- 2>/dev/null; }

# A run folder with the script, its destination folder dest (two folders in
# it, one holding a file), setup started in it with the environment given.
start_run() {
    run_name=$1
    shift
    run=$scratch/$run_name
    dest=$run/dest
    mkdir -p "$run/script" "$dest/sub1" "$dest/sub2"
    echo mine > "$dest/sub2/notes.txt"
    sed "s#@DEST@#$dest#" "$here/gtk_dialogs/setup.ini" > "$run/script/setup.ini"
    cp "$here/gtk_dialogs/licence.txt" "$run/script/"
    (cd "$run/script" && exec env "$@" "$setup" . </dev/null >"$run/stdout.log" 2>&1) &
    setup_pid=$!
}
end_run() {   # expected exit status
    local i code
    for i in $(seq 1 100); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$setup_pid" 2>/dev/null; then
        kill "$setup_pid"
        fail "setup still waiting"
    fi
    wait "$setup_pid"
    code=$?
    [ "$code" = "$1" ] || { fail "exit status $code, expected $1"; cat "$run/stdout.log"; }
}
# out.txt with the destination as DEST, and the separators of a path as /
# (the answers file makes a new folder's path with a backslash, which
# names the same folder)
out_of() { tr '\\' / < "$2/script/out.txt" 2>/dev/null | sed "s#$1#DEST#" | paste -sd, -; }

if ldd "$setup" | grep -qi 'gtk\|gdk'; then
    run_name=ldd
    fail "setup is linked with GTK: $(ldd "$setup" | grep -i 'gtk\|gdk' | paste -sd' ' -)"
fi

# 1. Every window in a row: the main window and a question box, a new
#    folder (a name with a colon refused first) through Change destination,
#    Continue, the licence agreed, the third setup type, a nickname typed
#    (Escape does nothing), the mail server emptied (refused) then typed.
#    The front end is chosen by itself: a display, and the module beside setup.
start_run all
if up Question "the first box"; then
    main=$(win Setup)
    shot msgbox
    box=$w
    # the section's progress window, shown outside silent mode
    up "Setup progress" "the progress window" && shot progress
    w=$box
    key Return                                  # Yes, the default
fi
if up "Vexa 3D Setup" "intro"; then
    shot intro
    key shift+Tab space                         # Change destination...
    if up "Choose the destination directory" "chooser"; then
        shot chooser
        click_from_bottom 60 25                 # New directory... (bottom left)
        if up "New directory..." "the new folder's name"; then
            typein "bad:name"
            key Return
            [ "$(count "New directory...")" = 2 ] || fail "a name with a colon is not refused"
            up "New directory..." "the refusal" && key Return
            gone "New directory..." 1 "the refusal"
            up "New directory..." "the name after the refusal"
            shot newdir
            key ctrl+a
            typein "Vexa 3D"
            key Return
            gone "New directory..." 0 "a good name"
            [ -d "$dest/Vexa 3D" ] || fail "the new folder was not made"
        fi
        up "Choose the destination directory" "chooser after the new folder"
        click_from_bottom -45 25                # OK (bottom right)
        gone "Choose the destination directory" 0 "chooser after OK"
    fi
    if up "Vexa 3D Setup" "intro after the chooser"; then
        shot intro-changed
        key Tab space                           # from Change destination to Continue
    fi
fi
if up "Licence agreement" "licence"; then
    shot licence
    key Return                                  # I agree
fi
if up "Make a choice :" "setup type"; then
    shot setuptype
    key Down Down Return                        # the third entry
fi
if up "VEXA settings" "settings"; then
    key Escape
    up "VEXA settings" "settings after Escape"
    key ctrl+a
    typein "Jo Doe"
    shot settings
    key Return
fi
if up "SMTP server" "mail server"; then
    key ctrl+a BackSpace Return                 # emptied: OK does nothing
    up "SMTP server" "mail server after OK with an empty field"
    typein "smtp.example.org"
    shot smtp
    key Return
fi
if up Done "the last box"; then
    w=$main
    shot main
    # the backdrop, and the name drawn again after SETUPNAME changed
    [ "$(pixel main 700 500)" = "srgb(0,0,80)" ] || fail "the backdrop is $(pixel main 700 500)"
    w=$(win Done)
    key Return
fi
end_run 0
got=$(out_of "$dest" "$run")
want='samples yes,intro continue,DEST/Vexa 3D,licence agreed,Custom,smtp.example.org'
[ "$got" = "$want" ] || fail "out.txt holds '$got', expected '$want'"
gtk_settings=$(paste -sd'|' - < "$dest/Vexa 3D/qoltress.ini" 2>/dev/null)
gtk_run=$run

# The same answers from an answers file: the same results.
run_name=answers
cat > "$scratch/answers.txt" <<'EOF'
msgbox yes
intro change
newfolder Vexa 3D
intro continue
licence agree
setuptype 3
nickname Jo Doe
email
information yes
smtp smtp.example.org
msgbox ok
EOF
start_run answers SETUP_ANSWERS="$scratch/answers.txt"
end_run 0
[ "$(out_of "$dest" "$run")" = "$want" ] || fail "the answers file gives '$(out_of "$dest" "$run")'"
file_settings=$(paste -sd'|' - < "$dest/Vexa 3D/qoltress.ini" 2>/dev/null)
[ -n "$gtk_settings" ] && [ "$gtk_settings" = "$file_settings" ] ||
    fail "qoltress.ini: '$gtk_settings' from the windows, '$file_settings' from the answers file"
[ "$failures" = 0 ] && echo "ok   gtk dialogs: every window in a row, as the answers file; screenshots in $shots"

# 2. No to the box; Change destination refuses the root and asks before a
#    folder that holds files (No keeps the destination); the intro's close box aborts.
before=$failures
start_run abort SETUP_UI=gtk
if up Question "the first box"; then
    key Tab space                               # No
fi
if up "Vexa 3D Setup" "intro"; then
    key shift+Tab space
    if up "Choose the destination directory" "chooser"; then
        key ctrl+l
        typein "/"
        key Return
        [ "$(count "Choose the destination directory")" = 2 ] || fail "the root is not refused"
        up "Choose the destination directory" "the refusal of the root" && shot chooser-refusal && key Return
        gone "Choose the destination directory" 1 "the refusal"
        up "Choose the destination directory" "chooser after the refusal"
        key ctrl+l ctrl+a
        typein "$dest/sub2"
        click_from_bottom -45 25                # OK
        # the chooser closes; the question about the folder takes its title
        if up "Choose the destination directory" "the question about a folder that holds files"; then
            shot folder-holds-files
            key Return                          # No, the default
        fi
        gone "Choose the destination directory" 0 "chooser after No"
    fi
    up "Vexa 3D Setup" "intro after the chooser" && key Escape
fi
end_run 0
got=$(out_of "$dest" "$run")
[ "$got" = "samples no,intro abort,DEST" ] || fail "out.txt holds '$got'"
[ "$failures" = "$before" ] && echo "ok   gtk dialogs: No, a refused root, a folder that holds files, Escape aborts"

# 3. Who answers: the module moved away, forced front ends, no display.
before=$failures
alone=$scratch/alone
mkdir -p "$alone/bin" "$alone/lib/vexa-tools"
cp "$setup" "$alone/bin/"
printf '[Setup]\nMsgBoxOK "Hello." "Greeting"\n' > "$alone/setup.ini"
check_run() {   # name expected-status expected-output-pattern env...
    local name=$1 want=$2 pattern=$3 code
    shift 3
    run_name=$name
    (cd "$alone" && env "$@" timeout 20 "$alone/bin/setup" . </dev/null >"$alone/$name.log" 2>&1)
    code=$?
    [ "$code" = "$want" ] || fail "exit status $code, expected $want: $(cat "$alone/$name.log")"
    grep -q "$pattern" "$alone/$name.log" || fail "the output does not say '$pattern': $(cat "$alone/$name.log")"
}
# no module, a display, no terminal: nobody answers, the run fails
check_run no-module 1 "nobody" DISPLAY="$DISPLAY"
check_run forced-no-module 1 "SETUP_UI=gtk: the GTK front end cannot start" SETUP_UI=gtk DISPLAY="$DISPLAY"
check_run forced-no-display 1 "no display" -u DISPLAY SETUP_UI=gtk
check_run bad-ui 1 "names no front end" SETUP_UI=window
printf 'msgbox ok\n' > "$alone/answers.txt"
cp "$module" "$alone/lib/vexa-tools/"
# the installed module folder; the answers file and silent mode still show nothing
check_run answers-first 0 "answers file" SETUP_ANSWERS="$alone/answers.txt" DISPLAY="$DISPLAY"
check_run none 1 "nobody" SETUP_UI=none DISPLAY="$DISPLAY"
# ... in French: the buttons in the person's language, No by a click
run_name=installed-module
mkdir -p "$alone/fr"
printf '[Setup]\nMsgBoxYESNO "Installer les exemples ?" "Question"\nIf\n  AppendFile "oui" "out.txt"\nElse\n  AppendFile "non" "out.txt"\nEndif\n' > "$alone/fr/setup.ini"
(cd "$alone/fr" && exec env LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 "$alone/bin/setup" . </dev/null >"$alone/installed.log" 2>&1) &
setup_pid=$!
if up Question "the box from the installed module"; then
    shot msgbox-fr
    click_from_bottom -55 25                    # Non (bottom right)
fi
for i in $(seq 1 50); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
wait "$setup_pid" || fail "exit status $?"
[ "$(cat "$alone/fr/out.txt" 2>/dev/null)" = non ] || fail "the click on No gives '$(cat "$alone/fr/out.txt" 2>/dev/null)'"
# the terminal when the module cannot start and there is one
if command -v script >/dev/null; then
    rm "$alone/lib/vexa-tools/setup-gtk.so"
    run_name=terminal
    (cd "$alone" && printf '\n' | timeout 20 script -qec "$alone/bin/setup ." /dev/null >"$alone/terminal.log" 2>&1) ||
        fail "exit status $?: $(cat "$alone/terminal.log")"
    grep -q "== Greeting ==" "$alone/terminal.log" || fail "not asked on the terminal: $(cat "$alone/terminal.log")"
fi
[ "$failures" = "$before" ] && echo "ok   gtk dialogs: the front end chosen without the module, forced, without a display"

# 4. The example installed in French with the keyboard alone (Enter on each
#    window: the default of each), then removed through its menu entry, which
#    opens no terminal: the module was shipped beside the installed setup.
before=$failures
run_name=example
ex=$scratch/example
mkdir -p "$ex/programs" "$ex/xdg"
cp -r "$here/../../examples/installer" "$ex/medium"
cp "$setup" "$module" "$ex/medium/"
export SETUP_REGISTRY=$ex/registry.reg
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\n"ProgramFilesDir"="%s"\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall]\n' \
    "$ex/programs" > "$SETUP_REGISTRY"
# Presses Enter in each window of the run until setup ends (60 s at most).
answer_all() {   # pid log
    local i id name
    for i in $(seq 1 200); do
        kill -0 "$1" 2>/dev/null || break
        id=""
        for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            name=$(xdotool getwindowname "$w" 2>/dev/null)
            case $name in Setup|"Setup progress"|"Setup search"|"") ;; *) id=$w ;; esac
        done
        if [ -n "$id" ]; then
            w=$id
            sleep 0.3
            echo "$(xdotool getwindowname "$w")" >> "$2"
            key Return
        else
            sleep 0.3
        fi
    done
    if kill -0 "$1" 2>/dev/null; then kill "$1"; fail "setup still running"; fi
    wait "$1" || fail "exit status $?: $(cat "$ex"/*.log)"
}
xdg_env=(LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 TMPDIR="$ex" XDG_DATA_HOME="$ex/xdg/data"
         XDG_CONFIG_HOME="$ex/xdg/config" XDG_CACHE_HOME="$ex/xdg/cache" XDG_DESKTOP_DIR="$ex/xdg/desktop")
(cd "$ex/medium" && exec env "${xdg_env[@]}" ./setup . </dev/null >"$ex/install.log" 2>&1) &
answer_all $! "$ex/install-windows.txt"
product="$ex/programs/Vexa 3D"
entry="$ex/xdg/data/applications/Vexa 3D/Uninstall Vexa 3D.desktop"
[ -f "$product/setup-gtk.so" ] || fail "the module was not installed beside setup"
grep -q "^Exec=\"$product/setup\" /UNINSTALL\$" "$entry" 2>/dev/null || fail "no uninstall entry: $(cat "$entry" 2>/dev/null)"
grep -q "^Terminal=" "$entry" 2>/dev/null && fail "the uninstall entry still opens a terminal"
# the entry's command, from its folder, with no terminal
(cd "$product" && exec env "${xdg_env[@]}" setsid "$product/setup" /UNINSTALL </dev/null >"$ex/uninstall.log" 2>&1) &
answer_all $! "$ex/uninstall-windows.txt"
[ -e "$product/setup.ini" ] && fail "the uninstall left the product: $(ls "$product")"
[ -e "$entry" ] && fail "the uninstall left its menu entry"
[ "$failures" = "$before" ] &&
    echo "ok   gtk dialogs: the example installed and removed in French by Enter alone ($(paste -sd, "$ex/install-windows.txt"); $(paste -sd, "$ex/uninstall-windows.txt"))"
exit $status
