#!/usr/bin/env bash
# «Ход решения» as a teacher uses it: the textbook's exercise typed in under
# a Russian locale, the window switched from the keyboard to four decimal
# digits, without and then with the column's choice of the leading element;
# the solution column of the last step copied: -10,00 and 1,001, then 10,00
# and 1,000.
# Usage: xvfb_lab.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"
shot=${GAUSS_LAB_SHOT:-$(shot_path gauss-lab)}

# The last column of each line of the clipboard, one a line.
solution_column() { read_clipboard | awk -F'\t' 'NF { print $NF }' | tr '\n' ' '; }

# Types rows into Matr as type_rows does; a minus sign by its key, since
# xdotool reads a leading one as an option.
type_signed_rows() {
    local row v
    for row in "$@"; do
        for v in $row; do
            if [ "${v#-}" != "$v" ]; then
                xdotool key minus
                v=${v#-}
            fi
            xdotool type --delay 30 "$v"
            xdotool key Return Right
        done
        xdotool key Down
        for _ in $row; do xdotool key Left; done
    done
}

# Prints the solution column of the last step's matrix once it is $1, else
# as it last was: the steps are worked out off the GUI thread, and until they
# come the list is empty. The focus starts on the step list and ends there.
last_solution() {
    local got=""
    for _ in $(seq 20); do
        mark_clipboard
        xdotool key End
        sleep 0.2
        xdotool key Tab ctrl+c
        got=$(solution_column)
        xdotool key shift+Tab
        [ "$got" = "$1" ] && break
        sleep 0.3
    done
    printf '%s' "$got"
}

start_x 1920x1080
start_openbox
launch_gauss LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
click_on Edit1
xdotool key ctrl+a BackSpace
xdotool type --delay 30 "2"
click_on Button2 # Установить
click_on Matr 0 0
type_signed_rows "0,003000 59,14 59,17" "5,291 -6,130 46,78"
xdotool key F7
steps=$(wait_window "Ход решения") || exit 1
sleep 0.5
# From the step list back to the arithmetic, its last item: K digits (four).
xdotool key shift+Tab shift+Tab shift+Tab End
sleep 0.5
# Over K, the rounding, the leading element and the order to the list.
xdotool key Tab Tab Tab Tab Tab
expect "four digits without a choice" "$(last_solution "-10,00 1,001 ")" "-10,00 1,001 "
import -window root "$shot.none.png"

# Back to the leading element: «по столбцу», two items down.
xdotool key shift+Tab shift+Tab Down Down
sleep 0.5
xdotool key Tab Tab
expect "four digits with the column's choice" "$(last_solution "10,00 1,000 ")" "10,00 1,000 "
import -window root "$shot.column.png"
no_error_box "after the switches"
xdotool key Escape
quit_gauss
echo "lab: passed"
