#!/bin/bash
# Makes the Debian package and the Windows archive as a user gets them, and
# checks what they hold:
#   - cpack -G DEB in the native build: the control fields (architecture,
#     version, dependencies; GTK only recommended), the package unpacked with
#     dpkg-deb -x into a scratch folder, its zorvex (and m3dview) run on the
#     example scene, its setupcheck on the example installer, every program's
#     --version, every manual page rendered by man --warnings, lintian (when
#     installed) without error;
#   - cmake --install into a scratch prefix: its setup installs the installed
#     example and removes it again, with a scratch registry, its setupcheck
#     passes the installed example;
#   - cpack -G ZIP in the 32-bit Windows build: the programs, the documents
#     and the examples, and no MinGW runtime DLL imported (objdump -p).
#   package-test.sh [native build] [windows build]   (default: build build-win)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
native=$(realpath -m "${1:-build}")
win=$(realpath -m "${2:-build-win}")
jobs=${JOBS:-2}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
problem() { echo "FAIL: $*"; failures=$((failures + 1)); }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$native/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $native/CMakeCache.txt: configure $native first"; exit 1; }
arch=$(dpkg --print-architecture)
echo "-- version $version, architecture $arch"

echo "-- Debian package (cpack -G DEB in $native)"
# the programs the packages hold (and only they: quick when called alone)
build_programs() {   # build dir, optional programs...
    local dir=$1 t targets=(zorvex setup setupcheck)
    shift
    for t in "$@"; do
        cmake --build "$dir" --target help 2>/dev/null | grep -qE "^\.\.\. $t( |\$)" && targets+=("$t")
    done
    cmake --build "$dir" -j"$jobs" --target "${targets[@]}" >/dev/null
}
build_programs "$native" m3dview setup-gtk
rm -f "$native"/vexa-tools*_"$version"_*.deb
(cd "$native" && cpack -G DEB >"$scratch/cpack-deb.log" 2>&1) || { cat "$scratch/cpack-deb.log"; exit 1; }
deb=$native/vexa-tools_${version}_${arch}.deb
gtk_deb=$native/vexa-tools-gtk_${version}_${arch}.deb
[ -f "$deb" ] || { cat "$scratch/cpack-deb.log"; echo "FAIL: no $deb"; exit 1; }
field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$deb" Package)" = vexa-tools ] || problem "package name: $(field "$deb" Package)"
[ "$(field "$deb" Version)" = "$version" ] || problem "package version: $(field "$deb" Version)"
[ "$(field "$deb" Architecture)" = "$arch" ] || problem "architecture: $(field "$deb" Architecture), not $arch"
for f in Maintainer Section Priority Description; do
    [ -n "$(field "$deb" $f)" ] || problem "no $f field"
done
depends=$(field "$deb" Depends)
# setup links libedit and the C++ runtime: dpkg-shlibdeps must have found them
for lib in libc6 libedit2 libstdc++6; do
    [[ "$depends" == *"$lib "* ]] || problem "Depends lacks $lib: $depends"
done
# a server installs the tools without a desktop: GTK is never a hard dependency
[[ "$depends" != *gtk* ]] || problem "Depends names GTK: $depends"
if [ -f "$gtk_deb" ]; then
    [[ "$(field "$deb" Recommends)" == *vexa-tools-gtk* ]] || problem "the tools do not recommend vexa-tools-gtk"
    [[ "$(field "$gtk_deb" Depends)" == *libgtk-3-0* ]] || problem "vexa-tools-gtk does not depend on libgtk-3-0"
    [[ "$(field "$gtk_deb" Depends)" == *"vexa-tools (= $version)"* ]] || problem "vexa-tools-gtk does not depend on its tools"
fi

echo "-- the package unpacked (dpkg-deb -x)"
unpacked=$scratch/unpacked
for d in "$deb" "$gtk_deb"; do
    [ -f "$d" ] && dpkg-deb -x "$d" "$unpacked"
done
bin=$unpacked/usr/bin
doc=$unpacked/usr/share/doc/vexa-tools
programs=(zorvex setup setupcheck)
# m3dview is in the package when the build makes it
if [ -n "$(find "$native" -maxdepth 3 -name m3dview -type f -perm -u+x -print -quit)" ] || [ -e "$bin/m3dview" ]; then
    programs+=(m3dview)
fi
for p in "${programs[@]}"; do
    [ -x "$bin/$p" ] || { problem "no usr/bin/$p in the package"; continue; }
    out=$("$bin/$p" --version) || problem "$p --version exits $?"
    [ "$(printf '%s\n' "$out" | tail -n 1)" = "$p $version" ] || problem "$p --version does not end with '$p $version': $out"
    [ -f "$unpacked/usr/share/man/man1/$p.1.gz" ] || problem "no manual page for $p"
done
for f in copyright changelog.gz README.md scripting.md examples/installer/setup.ini examples/vexa/demo/house.prj; do
    [ -f "$doc/$f" ] || problem "no usr/share/doc/vexa-tools/$f"
done
[ -f "$root/converter/docs/formats.md" ] && { [ -f "$doc/formats.md" ] || problem "no formats.md in the package"; }
# gzip -n: man pages and changelog carry no name nor time stamp
for gz in "$doc/changelog.gz" "$unpacked"/usr/share/man/man1/*.gz; do
    [ "$(od -An -tu1 -j4 -N4 "$gz" | tr -s ' ')" = " 0 0 0 0" ] || problem "$gz holds a time stamp"
done

echo "-- the unpacked zorvex on the example scene"
# each copy below a folder named vexa, so that texture paths are written alike
scene=$scratch/packaged/vexa/demo
mkdir -p "$scratch/packaged" "$scratch/built"
cp -r "$doc/examples/vexa" "$scratch/packaged/"
cp -r "$root/examples/vexa" "$scratch/built/"
"$bin/zorvex" "$scene/house.prj" >"$scratch/zorvex.out" 2>&1 || problem "zorvex exits $? on the example"
"$native/converter/zorvex" "$scratch/built/vexa/demo/house.prj" >/dev/null 2>&1 || true
for f in house.m3d house.box; do
    [ -s "$scene/$f" ] || { problem "zorvex wrote no $f"; continue; }
    # the stripped, packaged program writes what the build's own writes
    cmp -s "$scene/$f" "$scratch/built/vexa/demo/$f" || problem "$f differs from the build's"
done
if [[ " ${programs[*]} " == *" m3dview "* ]]; then
    echo "-- the unpacked m3dview on the converted example"
    "$bin/m3dview" --check "$scene/house.m3d" || problem "m3dview --check exits $? on the example"
    "$bin/m3dview" "$scene/house.m3d" || problem "m3dview exits $? on the example"
    [ -s "$scene/house.svg" ] || problem "m3dview wrote no house.svg"
fi

echo "-- the unpacked setupcheck on the example installer"
out=$("$bin/setupcheck" "$doc/examples/installer") || problem "setupcheck exits $? on the example"
[[ "$out" == *"0 errors, 0 warnings"* ]] || problem "setupcheck on the example: $out"

echo "-- the manual pages (man --warnings)"
for page in "$unpacked"/usr/share/man/man1/*.1.gz; do
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null) || problem "man fails on $page"
    [ -z "$warnings" ] || problem "man --warnings on ${page##*/}: $warnings"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
        MANWIDTH=80 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | grep -qx "$section" || problem "${page##*/} has no $section"
    done
done

if command -v lintian >/dev/null; then
    echo "-- lintian"
    for d in "$deb" "$gtk_deb"; do
        [ -f "$d" ] || continue
        # overrides (with their reasons) are in packaging/lintian-overrides
        status=0
        out=$(lintian --fail-on error "$d" 2>&1) || status=$?
        printf '%s\n' "$out" | grep -v "running with root privileges" | sed 's/^/   /' || true
        [ "$status" = 0 ] || problem "lintian reports an error on ${d##*/}"
    done
else
    echo "-- lintian is not installed: not run"
fi

echo "-- cmake --install into a scratch prefix, and the installed setup on the installed example"
prefix=$scratch/prefix
cmake --install "$native" --prefix "$prefix" >/dev/null
pdoc=$prefix/share/doc/vexa-tools
for p in "${programs[@]}"; do
    [ -x "$prefix/bin/$p" ] || problem "no bin/$p under the prefix"
    [ -f "$prefix/share/man/man1/$p.1.gz" ] || problem "no share/man/man1/$p.1.gz under the prefix"
done
"$prefix/bin/setupcheck" "$pdoc/examples/installer" >/dev/null || problem "the installed setupcheck fails on the installed example"
run=$scratch/setup-run
mkdir -p "$run/programs" "$run/xdg"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\r\n"ProgramFilesDir"="%s"\r\n' \
    "$run/programs" >"$run/registry.reg"
run_setup() {   # the installed setup with a scratch registry, menus and desktop, nobody to ask
    env SETUP_REGISTRY="$run/registry.reg" SETUP_LOG="$run/setup.log" XDG_DATA_HOME="$run/xdg/data" \
        XDG_CONFIG_HOME="$run/xdg/config" XDG_DESKTOP_DIR="$run/xdg/desktop" SETUP_UI=none \
        LC_ALL=C "$prefix/bin/setup" "$@" </dev/null >>"$run/setup.out" 2>&1
}
product="$run/programs/Vexa 3D"
run_setup /SILENT "$pdoc/examples/installer" || problem "the installed setup exits $? installing the installed example"
for f in qolt.ini docs/readme.txt setup.ini setup.txt install.log; do
    [ -f "$product/$f" ] || problem "the install made no $f"
done
grep -q '"DisplayName"="Vexa 3D"' "$run/registry.reg" || problem "the install wrote no uninstall entry"
run_setup /SILENT "$product" || problem "the installed setup exits $? removing the example"
[ ! -e "$product" ] || problem "the uninstall left $product"
grep -q '"DisplayName"="Vexa 3D"' "$run/registry.reg" && problem "the uninstall left its uninstall entry"
[ "$failures" = 0 ] || { echo "setup's output:"; cat "$run/setup.out"; }

echo "-- Windows archive (cpack -G ZIP in $win)"
if [ ! -f "$win/CMakeCache.txt" ]; then
    cmake -S . -B "$win" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
build_programs "$win"
rm -f "$win"/vexa-tools-*-win32.zip
(cd "$win" && cpack -G ZIP >"$scratch/cpack-zip.log" 2>&1) || { cat "$scratch/cpack-zip.log"; exit 1; }
zip=$win/vexa-tools-$version-win32.zip
[ -f "$zip" ] || { cat "$scratch/cpack-zip.log"; echo "FAIL: no $zip"; exit 1; }
mkdir -p "$scratch/zip"
(cd "$scratch/zip" && cmake -E tar xf "$zip")
top=$scratch/zip/vexa-tools-$version-win32
for f in zorvex.exe setup.exe setupcheck.exe README.md copyright.txt docs/scripting.md \
         examples/installer/setup.ini examples/vexa/demo/house.3ds; do
    [ -f "$top/$f" ] || problem "the archive holds no $f"
done
objdump=i686-w64-mingw32-objdump
for exe in "$top"/*.exe; do
    [ -f "$exe" ] || continue
    headers=$("$objdump" -p "$exe")
    grep -q "file format pei-i386" <<<"$headers" || problem "${exe##*/} is no 32-bit Windows program"
    dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '\n' ' ')
    # the MinGW runtime is linked in: only Windows' own libraries are imported
    if grep -Eiq 'libstdc\+\+|libgcc|libwinpthread|libssp|libatomic|libgomp|libquadmath|mingw' <<<"$dlls"; then
        problem "${exe##*/} imports a MinGW runtime DLL: $dlls"
    fi
    echo "   ${exe##*/}: $dlls"
done

if [ "$failures" != 0 ]; then
    echo "package test: $failures problems"
    exit 1
fi
echo "package test: the package, the install and the archive are sound"
