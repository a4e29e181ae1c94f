#!/usr/bin/env bash
# Files as spreadsheets write them, opened by `gauss FILE` in the real program
# on a virtual X display: a comma CSV with a header and dot decimals, and
# UTF-16 with its byte order mark and CRLF ends. Each sets the size itself and
# is solved with two presses; the result lines are read back through the
# clipboard (Ctrl+A, Ctrl+C in Memo1).
# Usage: xvfb_open.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"

command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps.sh installs it)"
dir=$(mktemp -d)
trap 'rm -rf "$dir"; x_cleanup' EXIT

printf 'x1,x2,x3,b\n2.5,1,-1,8\n-3,-1,2,-11\n-2,1,2,-3\n' >"$dir/system.csv"
# "\ufeffx1\tx2\tb\r\n1\t1\t3\r\n1\t-1\t1\r\n" in UTF-16 LE.
printf '\xff\xfex\x001\x00\t\x00x\x002\x00\t\x00b\x00\r\x00\n\x001\x00\t\x001\x00\t\x003\x00\r\x00\n\x00'\
'1\x00\t\x00-\x001\x00\t\x001\x00\r\x00\n\x00' >"$dir/system16.txt"

start_x
solve_file() {
    LC_ALL=C.UTF-8 LANG=C.UTF-8 launch_gauss "$1"
    sleep 0.5
    click_on Button3 # Прямой ход
    click_on Button4 # Обратный ход
    sleep 0.3
    click_on Memo1
    mark_clipboard
    xdotool key ctrl+a ctrl+c
    read_clipboard
    quit_gauss
}

got=$(solve_file "$dir/system.csv")
expect "comma CSV" "$got" $'x3=-2.66666666666667\nx2=3.66666666666667\nx1=0.666666666666666'
got=$(solve_file "$dir/system16.txt")
expect "UTF-16" "$got" $'x2=1\nx1=2'
echo "PASS"
