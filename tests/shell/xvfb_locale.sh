#!/usr/bin/env bash
# The decimal separator of the user's locale in the real program on a virtual
# X display: under ru_RU.UTF-8 numbers are shown and read with a comma, under
# C.UTF-8 with a point, and a comma is refused. The texts are read back
# through the clipboard: StringGrid1 copies with Ctrl+C, Memo1 with Ctrl+A,
# Ctrl+C.
# Usage: xvfb_locale.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"

command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps.sh installs it)"
locale -a 2>/dev/null | grep -qi '^ru_RU\.utf8$' || fail "the ru_RU.UTF-8 locale is missing (scripts/deps.sh generates it)"

# Starts the program under locale $1 and sets one unknown.
start_gauss() {
    launch_gauss LC_ALL="$1" LANG="$1"
    click_on Edit1
    xdotool type --delay 30 "1"
    click_on Button2               # Установить
}

# Types $1 and $2 into Matr's two cells and runs the forward pass.
forward_pass() {
    click_on Matr 0 0
    xdotool type --delay 30 "$1"
    xdotool key Return Right
    xdotool type --delay 30 "$2"
    xdotool key Return
    click_on Button3               # Прямой ход
}

# Prints StringGrid1's row as the grid copies it: the cells between tabs.
triangular_row() {
    mark_clipboard
    click_on StringGrid1 0 0
    xdotool key shift+Right ctrl+c
    read_clipboard
}

# Runs the back pass and prints all of Memo1.
back_pass_result() {
    click_on Button4               # Обратный ход
    mark_clipboard
    click_on Memo1
    xdotool key ctrl+a ctrl+c
    read_clipboard
}

start_x

# Russian: a comma in what the program writes, and in what it reads.
start_gauss ru_RU.UTF-8
forward_pass 2 5
no_error_box "after 2 and 5 under ru_RU"
expect "StringGrid1 under ru_RU" "$(triangular_row)" "1	2,5"
expect "Memo1 under ru_RU" "$(back_pass_result)" "x1=2,5"
forward_pass "2,5" 5
no_error_box "'2,5' was not accepted under ru_RU"
expect "StringGrid1 after 2,5 under ru_RU" "$(triangular_row)" "1	2"
quit_gauss

# The C locale: a point, and a comma is not a number.
start_gauss C.UTF-8
forward_pass 2 5
expect "StringGrid1 under C" "$(triangular_row)" "1	2.5"
forward_pass "2,5" 5
# The only failure a pass on these cells can meet is the conversion's.
wait_window "gauss" >/dev/null || exit 1
xdotool key Return                 # OK
sleep 0.3
no_error_box "the error box stayed after OK"
# The failed pass left StringGrid1 as it was.
expect "StringGrid1 after the refused 2,5 under C" "$(triangular_row)" "1	2.5"
quit_gauss
echo "locale: passed"
