#!/usr/bin/env bash
# Files as spreadsheets write them, opened by `gauss FILE` in the real program
# on a virtual X display: a comma CSV with a header and dot decimals, and
# UTF-16 with its byte order mark and CRLF ends. Each sets the size itself and
# is solved with two presses; the result lines are read back through the
# clipboard (Ctrl+A, Ctrl+C in Memo1). Then the same files as a user opens
# them from Matr's context menu (Shift+F10, or a right click), «Открыть…»
# and the path typed into Qt's own file dialog, solved by the same presses.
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
# --- From the context menu, under a window manager as on a desktop ----------

start_openbox

# Waits for the context menu, a popup over the program's window (not a hint), and prints its id.
wait_menu() {
    local id
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
            xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' || continue
            xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && continue
            echo "$id"
            return 0
        done
        sleep 0.05
    done
    fail "no context menu over Matr"
}

# Waits until window $1 is gone; fails after $2 seconds.
wait_gone() {
    for _ in $(seq $(($2 * 20))); do
        xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.05
    done
    return 1
}

# Waits until Memo1's text, read through the clipboard, has $1 lines, and prints it.
read_memo() {
    local text
    for _ in $(seq 20); do
        click_on Memo1
        mark_clipboard
        xdotool key ctrl+a ctrl+c
        text=$(read_clipboard)
        [ "$(printf '%s\n' "$text" | wc -l)" -ge "$1" ] && break
    done
    printf '%s' "$text"
}

# Starts gauss in locale $3 and opens file $1 through Matr's context menu,
# brought up by $2 (keys or mouse), and Qt's file dialog.
open_from_menu() {
    local dialog
    LC_ALL=$3 LANG=$3 launch_gauss
    if [ "$2" = keys ]; then
        # A click beside the only cell gives Matr the focus without opening its editor.
        click_on Matr 1 0
        xdotool key shift+F10
    else
        xdotool mousemove --window "$win" $(control_point Matr 0 0) click 3
    fi
    wait_menu >/dev/null || exit 1
    # «Открыть…» is the entry before the last, «Сохранить систему…».
    xdotool key Up Up Return
    dialog=$(wait_window "Открыть систему") || exit 1
    xdotool type --delay 20 "$1"
    xdotool key Return
    # Return may first close the name's completion list: once more then.
    wait_gone "$dialog" 5 || { xdotool key Return; wait_gone "$dialog" 10; } || fail "the file dialog stays open"
}

# Opens file $1 so, brought up by $2, solves it and prints the result of $3
# unknowns.
solve_from_menu() {
    open_from_menu "$1" "$2" C.UTF-8
    no_error_box "after opening $1"
    click_on Button3 # Прямой ход
    click_on Button4 # Обратный ход
    no_error_box "after solving $1"
    read_memo "$3"
    [ -n "${GAUSS_OPEN_SHOT:-}" ] && import -window root "$GAUSS_OPEN_SHOT.$2.png"
    quit_gauss
}

# The note on the other decimal mark, as the user sees it: a tooltip window
# still up a second after the window became active (after the file dialog,
# or at start).
note_up() {
    local id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && return 0
    done
    return 1
}
note_stays() {
    for _ in $(seq 40); do note_up && break; sleep 0.05; done
    sleep 1
    note_up || fail "no note on the decimal mark $1"
}
LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 launch_gauss "$dir/system.csv"
note_stays "at start"
xdotool key Right
sleep 0.3
note_up && fail "the note stays after a key"
quit_gauss
open_from_menu "$dir/system.csv" keys ru_RU.UTF-8
note_stays "after the file dialog"
quit_gauss

got=$(solve_from_menu "$dir/system.csv" keys 3)
expect "comma CSV from the menu" "$got" $'x3=-2.66666666666667\nx2=3.66666666666667\nx1=0.666666666666666'
got=$(solve_from_menu "$dir/system16.txt" mouse 2)
expect "UTF-16 from the menu" "$got" $'x2=1\nx1=2'
echo "PASS"
