#!/bin/bash
# An uninstall removes what the installs made, and nothing the person owns.
# Runs the bundled example and two small scripts in a scratch folder:
#  - installed into a folder that held the person's files (the chooser asks
#    first), files added and one installed file changed afterwards: the
#    uninstall removes the product and keeps every one of them, saying so;
#  - the example and setup copied into a downloads folder that holds a
#    setup.txt of its own: /SILENT removes nothing and fails; a script whose
#    uninstall deletes trees with no install record of its product removes
#    nothing either, and fails;
#  - (Linux) with nobody to answer (no terminal, no answers file), an
#    uninstall and an interactive install end as failed, and nothing is
#    removed or installed;
#  - the chooser refuses what names the root ("/.", "/tmp/..", a link to it,
#    "a/../../.."; under Wine "C:\.", "C:\windows\..") and new folder names
#    that Windows refuses (".." first);
#  - a shortcut titled by a message key under English goes in an uninstall
#    run under French, and a shortcut of the person's of the French title stays.
#   run_uninstall_safety.sh native <setup>     <examples/installer dir> <work dir>
#   run_uninstall_safety.sh wine   <setup.exe> <examples/installer dir> <work dir>  (Wine set up: wine_use)
set -u
mode=$1
setup=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
example=$(cd "$3" && pwd)
work=$4
rm -rf "$work"; mkdir -p "$work"
work=$(cd "$work" && pwd)
fail=0
problem() { echo "$*"; fail=1; }
if [ "$mode" = wine ]; then
    program=setup.exe
    link_ext=lnk
    reg_exe=${WINE_REG_EXE:-'C:\windows\syswow64\reg.exe'}
    fresh_registry() {
        wine "$reg_exe" delete 'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Vexa 3D' /f >/dev/null 2>&1
        wine "$reg_exe" delete 'HKEY_LOCAL_MACHINE\Software\Maroveth' /f >/dev/null 2>&1
    }
    pf=$(wine "$reg_exe" query 'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion' /v ProgramFilesDir |
         tr -d '\r' | sed -n 's/^ *ProgramFilesDir *REG_SZ *//p')
    programs=$(winepath -u "$pf" 2>/dev/null); programs=${programs%/}
    home=$(dirname "$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData | grep -v /Public/ | head -1)")
    group_dir="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
    desktop="$home/Desktop"
    records="$WINEPREFIX/drive_c/ProgramData/Maroveth/Installs"
    rm -rf "$records" "$group_dir/Vexa 3D" "$desktop/Vexa 3D readme.lnk" "$desktop/Read me.lnk" "$desktop/Lisez-moi.lnk"
    winpath() { winepath -w "$1" 2>/dev/null; }
    run_setup() {
        local dir=$1 lang=$2 answers=$3 log=$4
        shift 4
        (cd "$dir" && env -u LC_ALL -u LC_MESSAGES LANG="$lang" SETUP_ANSWERS="$answers" \
            timeout 60 wine ./setup.exe "$@" >"$log" 2>&1 </dev/null)
    }
    restart() { wineboot -r >/dev/null 2>&1; }
else
    program=setup
    link_ext=desktop
    programs=$work/programs
    mkdir -p "$programs"
    export SETUP_REGISTRY=$work/state/registry.reg
    mkdir -p "$work/state"
    fresh_registry() {
        printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\n"ProgramFilesDir"="%s"\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall]\n' \
            "$programs" > "$SETUP_REGISTRY"
    }
    xdg=$work/xdg
    group_dir=$xdg/data/applications
    desktop=$xdg/desktop
    records=$work/state/installs
    winpath() { printf '%s\n' "$1"; }
    # run_setup DIR LANG ANSWERS LOG ARGS...: setup of DIR, without a terminal
    run_setup() {
        local dir=$1 lang=$2 answers=$3 log=$4
        shift 4
        (cd "$dir" && env -u LC_ALL -u LC_MESSAGES LANG="$lang" TMPDIR="$work" SETUP_ANSWERS="$answers" \
            XDG_DATA_HOME="$xdg/data" XDG_CONFIG_HOME="$xdg/config" XDG_CACHE_HOME="$xdg/cache" \
            XDG_DESKTOP_DIR="$xdg/desktop" timeout 60 setsid -w ./setup "$@" >"$log" 2>&1 </dev/null)
    }
    restart() { :; }
fi
fresh_registry
listing() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }
medium=$work/medium
cp -r "$example" "$medium"
cp "$setup" "$medium/$program"
record="$records/Vexa 3D.txt"

# ---- 1, 2: a folder that held the person's files, and files added later
docs=$work/home/Documents
mkdir -p "$docs/sub"
echo "my own notes" > "$docs/notes.txt"
echo "a photo" > "$docs/sub/photo.jpg"
printf 'intro change\nfolder %s\nmsgbox yes\nintro continue\nlicence agree\nsetuptype 1\nmsgbox yes\nmsgbox ok\n' "$(winpath "$docs")" \
    > "$work/docs-answers"
run_setup "$medium" fr_FR.UTF-8 "$work/docs-answers" "$work/docs-install.log" "$medium"
rc=$?
[ $rc = 0 ] || problem "install into a folder with files: exit status $rc"
# a French run: on Linux the question and its echo in French; the Windows
# build asks in its own (English) words
if [ "$mode" = native ]; then
    asked="[Choisissez le dossier d'installation] Ce dossier contient déjà des fichiers ; installer dedans quand même ? -> yes (fichier de réponses)"
else
    asked="This folder already holds files; install into it anyway? -> yes (answers file)"
fi
grep -qF "$asked" "$work/docs-install.log" || problem "installing into a folder with files was not asked about"
[ -f "$docs/bin/qoltwin.txt" ] && [ -f "$docs/setup.txt" ] || problem "the product was not installed into $docs"
[ -f "$record" ] || problem "no install record at $record"
sep=/; [ "$mode" = wine ] && sep='\'
docs_win=$(winpath "$docs")
grep -qF "file " "$record" && grep -qiF "$docs_win${sep}bin${sep}qoltwin.txt" "$record" ||
    problem "the record lacks the files: $(head -3 "$record")"
grep -qiF "$docs_win${sep}notes.txt" "$record" && problem "the record claims the person's notes.txt"
# the person works in the product folder afterwards
echo "added later" > "$docs/my-notes.txt"
mkdir -p "$docs/userdata"
echo "work" > "$docs/userdata/work.vxm"
echo "my remark" >> "$docs/docs/readme.txt"
before=$(listing "$docs" | grep -E 'notes.txt|sub|userdata|readme.txt|/docs ')
printf 'msgbox yes\nmsgbox ok\n' > "$work/uninstall-answers"
run_setup "$docs" fr_FR.UTF-8 "$work/uninstall-answers" "$work/docs-uninstall.log" /UNINSTALL
rc=$?
[ $rc = 0 ] || problem "uninstall from a folder with the person's files: exit status $rc"
restart   # Windows: the running setup.exe goes now
after=$(listing "$docs" | grep -E 'notes.txt|sub|userdata|readme.txt|/docs ')
[ "$before" = "$after" ] || problem "the person's files changed: before '$before', after '$after'"
for f in bin/qoltwin.txt bin setup.ini setup.txt "$program" qolt.ini install.log; do
    [ -e "$docs/$f" ] && problem "the uninstall left the product's $f"
done
# notes.txt, sub, sub/photo.jpg, my-notes.txt, userdata, userdata/work.vxm, and the changed readme
grep -qiF "entries left in place in $docs_win, not made by the install: 7" "$work/docs-uninstall.log" ||
    problem "the uninstall does not say on standard error what it kept: $(grep -i "left in place" "$work/docs-uninstall.log")"
[ "$mode" = native ] &&
    ! grep -qF "Éléments laissés en place dans $docs, non créés par l'installation : 7." "$work/docs-uninstall.log" &&
    problem "the uninstall does not say in French what it kept: $(grep -i garde "$work/docs-uninstall.log")"
# the last word does not say the product is all gone: its folder stays
[ "$mode" = native ] && ! grep -qF "Son dossier reste" "$work/docs-uninstall.log" &&
    problem "the uninstall's last box does not say the folder stays: $(tail -3 "$work/docs-uninstall.log")"
[ -e "$group_dir/Vexa 3D" ] && problem "the program group stays"
[ -e "$desktop/Vexa 3D readme.$link_ext" ] && problem "the desktop shortcut stays"

# ---- 3: a downloads folder with a setup.txt of its own
fresh_registry
dl=$work/home/Downloads
mkdir -p "$dl/project"
echo "shopping list" > "$dl/setup.txt"
echo "jpeg" > "$dl/photo.jpg"
echo "int main() {}" > "$dl/project/main.c"
cp -r "$example"/. "$dl/"
cp "$setup" "$dl/$program"
before=$(listing "$dl")
run_setup "$dl" fr_FR.UTF-8 "" "$work/downloads.log" /SILENT
rc=$?
[ $rc = 1 ] || problem "a silent run beside a foreign setup.txt: exit status $rc, expected 1"
[ "$before" = "$(listing "$dl")" ] || problem "a silent run beside a foreign setup.txt changed the folder"
# a script whose uninstall deletes trees: without a record of its product, nothing goes
foreign=$work/foreign
mkdir -p "$foreign/keep/deeper"
cp "$setup" "$foreign/$program"
printf '[Uninstall]\nGetSystemVars\nset SETUPNAME "Never Installed"\nDeltree SRCDIR\nDeleteAllFiles SRCDIR\nDelPgmGroup "Never Installed"\n' \
    > "$foreign/setup.ini"
echo "not an install" > "$foreign/setup.txt"
echo "mine" > "$foreign/keep/deeper/file.txt"
mkdir -p "$group_dir/Never Installed"
echo "[Desktop Entry]" > "$group_dir/Never Installed/mine.$link_ext"
before=$(listing "$foreign")
run_setup "$foreign" C "" "$work/foreign.log"
rc=$?
[ $rc = 1 ] || problem "tree deletions without an install record: exit status $rc, expected 1"
[ "$before" = "$(listing "$foreign")" ] || problem "tree deletions without an install record removed something"
[ -f "$group_dir/Never Installed/mine.$link_ext" ] || problem "DelPgmGroup without a record removed a menu entry"
rm -rf "$group_dir/Never Installed"
grep -qF "no install record of Never Installed" "$work/foreign.log" || problem "no word of the missing record: $(cat "$work/foreign.log")"
[ "$mode" = native ] && ! grep -qF "Nothing in $foreign is removed: there is no install record of Never Installed." "$work/foreign.log" &&
    problem "the person is not told that nothing is removed"

# ---- 4: nobody to answer (Windows always shows its questions to a person)
fresh_registry
product="$programs/Vexa 3D"
if [ "$mode" = native ]; then
run_setup "$medium" fr_FR.UTF-8 "" "$work/silent-install.log" /SILENT "$medium"
rc=$?
[ $rc = 0 ] || problem "silent install: exit status $rc"
before=$(listing "$product")
run_setup "$product" fr_FR.UTF-8 "" "$work/unattended-uninstall.log" /UNINSTALL
rc=$?
[ $rc = 1 ] || problem "an uninstall nobody can answer: exit status $rc, expected 1"
[ "$before" = "$(listing "$product")" ] || problem "an uninstall nobody agreed to removed files"
grep -qF "personne ne peut répondre" "$work/unattended-uninstall.log" || problem "the unattended uninstall does not say why it stops"
# the silent uninstall still removes it, as it always did
run_setup "$product" fr_FR.UTF-8 "" "$work/silent-uninstall.log" /SILENT
rc=$?
[ $rc = 0 ] || problem "silent uninstall: exit status $rc"
[ -e "$product" ] && problem "the silent uninstall left $(cd "$product" && find . | tr '\n' ' ')"
# what the record lists of it is gone with it (it keeps what stays in Documents)
grep -qiF "$(winpath "$product")" "$record" 2>/dev/null && problem "the record outlives the product: $(cat "$record")"
# an interactive install with nobody there agrees to no licence
run_setup "$medium" C "" "$work/unattended-install.log" "$medium"
rc=$?
[ $rc = 1 ] || problem "an install nobody can answer: exit status $rc, expected 1"
[ -e "$product" ] && problem "an install nobody answered installed something"
fi

# ---- 5: the chooser judges the folder a path resolves to
mkdir -p "$work/a/b"
if [ "$mode" = wine ]; then
    roots=('C:\.' 'C:\windows\..' 'Z:\.' "$(winpath "$work/a/b")\..\..\..\..\..\..\..\..\..\..")
else
    ln -s / "$work/rootlink"
    roots=("/." "/./" "/tmp/.." "/proc/self/root" "$work/rootlink" "$work/a/b/../../../../../../../../../..")
fi
for folder in "${roots[@]}"; do
    printf 'intro change\nfolder %s\nintro continue\nlicence agree\nsetuptype 1\nmsgbox yes\nmsgbox ok\n' "$folder" \
        > "$work/root-answers"
    run_setup "$medium" C "$work/root-answers" "$work/root.log" "$medium"
    rc=$?
    [ $rc = 1 ] || problem "the chooser took $folder: exit status $rc"
    grep -qiF "is the root of a drive" "$work/root.log" || problem "the chooser does not say $folder is the root: $(tail -3 "$work/root.log")"
    [ -e "$product" ] && problem "an install went on after $folder" && rm -rf "$product"
done
mkdir -p "$product"
# (a name ending in a blank cannot be written in an answers file, whose text
# answers lose their blanks: the record test refuses "x " itself)
for name in ".." "." "x." "CON" "nul.txt" "com1" "LPT9.log" $'a\tb'; do
    printf 'intro change\nnewfolder %s\nfolder cancel\nintro abort\nmsgbox ok\n' "$name" > "$work/name-answers"
    run_setup "$medium" C "$work/name-answers" "$work/name.log" "$medium"
    grep -qF "refused: \"$name\" is no name for a folder" "$work/name.log" || problem "newfolder '$name' was not refused: $(tail -4 "$work/name.log")"
    [ -z "$(ls -A "$product")" ] || problem "newfolder '$name' made $(ls -A "$product")"
done
rmdir "$product"

# ---- the shortcuts go with the product whatever the language
lang=$work/lang
mkdir -p "$lang"
cp "$setup" "$lang/$program"
printf '[Messages]\nset LINK_TITLE "Read me"\n' > "$lang/setup.English.txt"
printf '[Messages]\nset LINK_TITLE "Lisez-moi"\n' > "$lang/setup.French.txt"
echo "readme" > "$lang/readme.txt"
printf '[Setup]\nGetSystemVars\nInclude languagefile "Messages"\nset SETUPNAME "Lang Test"\nset DSTDIR SRCDIR\nCreateDesktopLink "readme.txt" LINK_TITLE\nAppendFile "x" "setup.txt"\n\n[Uninstall]\nGetSystemVars\nInclude languagefile "Messages"\nset SETUPNAME "Lang Test"\nDestroyDesktopLink LINK_TITLE\n' \
    > "$lang/setup.ini"
mkdir -p "$desktop"
echo "[Desktop Entry]" > "$desktop/Lisez-moi.$link_ext"   # the person's own, of the French title
run_setup "$lang" en_US.UTF-8 "" "$work/lang-install.log" /SILENT
[ -f "$desktop/Read me.$link_ext" ] || problem "no English shortcut made: $(cat "$work/lang-install.log")"
run_setup "$lang" fr_FR.UTF-8 "" "$work/lang-uninstall.log" /SILENT
rc=$?
[ $rc = 0 ] || problem "French uninstall: exit status $rc"
[ -e "$desktop/Read me.$link_ext" ] && problem "the English shortcut stays after a French uninstall"
[ -f "$desktop/Lisez-moi.$link_ext" ] || problem "the person's own shortcut of the French title was removed"
rm -f "$desktop/Lisez-moi.$link_ext"

if [ $fail != 0 ]; then
    for l in docs-install docs-uninstall downloads foreign unattended-uninstall unattended-install root name lang-uninstall; do
        echo "--- $l"; tail -15 "$work/$l.log" 2>/dev/null
    done
    exit 1
fi
echo "uninstall safety ($mode): the person's files kept, foreign folders untouched, no answer without a person, roots refused, shortcuts removed across languages"
