#!/usr/bin/env bash
# What "cmake --install" puts where: the programs, the check module, the manual page, the menu entry and the icon
# in every size, in the freedesktop places and nothing else; the entry passes
# desktop-file-validate.
# Usage: install_tree.sh <path of gauss>, the program inside its build tree.
set -uo pipefail
gauss=$1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

build=$(cd "$(dirname "$gauss")/.." && pwd)
[ -f "$build/CMakeCache.txt" ] || fail "no build tree around $gauss"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/deps.sh installs desktop-file-utils)"

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$libdir" ] || fail "no CMAKE_INSTALL_LIBDIR in the build tree's cache"

sizes="16 24 32 48 64 128 256"
expected=$( {
    echo bin/gauss
    echo bin/gauss-solve
    echo "$libdir/gauss/gauss-check.so"
    echo share/man/man1/gauss-solve.1.gz
    echo share/applications/gauss.desktop
    echo share/icons/hicolor/scalable/apps/gauss.svg
    for s in $sizes; do echo "share/icons/hicolor/${s}x$s/apps/gauss.png"; done
} | sort)
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual"))"

[ -x "$prefix/bin/gauss" ] || fail "bin/gauss is not executable"
for s in $sizes; do
    dims=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${s}x$s/apps/gauss.png")
    [ "$dims" = "${s}x$s" ] || fail "the ${s}x$s icon is $dims"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/gauss.svg" || fail "gauss.svg is no SVG"

# gauss-solve runs from the installed tree, and its manual page is found there.
[ "$(printf '2 5\n' | LC_ALL=C.UTF-8 "$prefix/bin/gauss-solve")" = "x1=2.5" ] || fail "the installed gauss-solve does not solve"
# --check loads its module from where the install put it.
checked=$(printf '2 5\n' | LC_ALL=C.UTF-8 "$prefix/bin/gauss-solve" --check 2>&1)
printf '%s\n' "$checked" | grep -qx 'x1=5/2.*' || fail "the installed gauss-solve --check gives: $checked"
MANPATH="$prefix/share/man" man -w gauss-solve >/dev/null 2>&1 || fail "man does not find gauss-solve"
zcat "$prefix/share/man/man1/gauss-solve.1.gz" | grep -q '^\.SH "EXIT STATUS"' || fail "the manual page has no EXIT STATUS"

entry="$prefix/share/applications/gauss.desktop"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate warns: $report"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = "Системы линейных уравнений" ] || fail "Name is '$(key Name)'"
[ -n "$(key Comment)" ] || fail "no Comment"
[ "$(key Categories)" = "Education;Math;" ] || fail "Categories is '$(key Categories)'"
# The program and its icon are found under the names the entry gives.
# A file manager hands the entry one file, which the program opens.
[ "$(key Exec)" = "gauss %f" ] || fail "Exec is '$(key Exec)'"
[ "$(key Icon)" = gauss ] || fail "Icon is '$(key Icon)'"
[ "$(key MimeType)" = "text/csv;text/tab-separated-values;text/plain;" ] || fail "MimeType is '$(key MimeType)'"

# The manual page names no page of this program that is not installed.
for page in $(zcat "$prefix/share/man/man1/gauss-solve.1.gz" | sed -n 's/^\.BR \(gauss[^ ]*\) (\([1-9]\)).*/\1.\2/p'); do
    MANPATH="$prefix/share/man" man -w "${page##*.}" "${page%.*}" >/dev/null 2>&1 ||
        fail "the manual page names $page, which is not installed"
done
echo "install: passed"
