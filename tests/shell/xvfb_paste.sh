#!/usr/bin/env bash
# Paste into Matr in the real program on a virtual X display: a block put on
# the clipboard by another program (xclip) goes in with Ctrl+V and with
# Shift+Insert, Edit1 gets its size, Ctrl+Z takes a paste back. The cells are
# read back through the clipboard with Ctrl+A, Ctrl+C.
# Usage: xvfb_paste.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"

command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps.sh installs it)"

# Puts $1 on the clipboard as another program does.
offer_clipboard() {
    printf '%s' "$1" | xclip -i -selection clipboard >/dev/null 2>&1
    sleep 0.2
}

# Prints what Ctrl+C copies from Matr after the keys $@, which must not paste:
# the clipboard holds a marker meanwhile.
copied_after() {
    mark_clipboard
    [ $# -eq 0 ] || xdotool key "$@"
    xdotool key ctrl+c
    read_clipboard
}

start_x
start_openbox
launch_gauss LC_ALL=C.UTF-8 LANG=C.UTF-8

system=$'2\t1\t-1\t8\r\n-3\t-1\t2\t-11\r\n-2\t1\t2\t-3\r\n'
offer_clipboard "$system"
click_on Matr 0 0                  # the current cell: the editor opens
xdotool key Return                 # and closes again
xdotool key ctrl+v
sleep 0.3
no_error_box "after Ctrl+V"
click_on Button2                   # Установить: Edit1 holds the block's 3 rows
click_on Matr 1 0
expect "Matr after Ctrl+V and Установить" "$(copied_after ctrl+a)" \
    $'2\t1\t-1\t8\n-3\t-1\t2\t-11\n-2\t1\t2\t-3'

click_on Button3                   # Прямой ход
click_on Button4                   # Обратный ход
no_error_box "after both passes on the pasted system"
mark_clipboard
click_on Memo1
xdotool key ctrl+a ctrl+c
memo=$(read_clipboard)
[ "$(printf '%s\n' "$memo" | cut -c1-3 | tr '\n' ' ')" = "x3= x2= x1= " ] || fail "Memo1 after the passes: '$memo'"

offer_clipboard $'1 B\nC 4'          # a number in the first row: not a header
click_on Matr 2 1
xdotool key shift+Insert
sleep 0.3
expect "the block pasted with Shift+Insert, selected" "$(copied_after)" $'1\tB\nC\t4'
expect "Matr after Ctrl+Z" "$(copied_after ctrl+z ctrl+a)" \
    $'2\t1\t-1\t8\n-3\t-1\t2\t-11\n-2\t1\t2\t-3'

quit_gauss
echo "paste: passed"
