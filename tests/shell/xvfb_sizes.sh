#!/usr/bin/env bash
# The system changes size while the windows that show it listen: the real
# program under openbox, a run for each set of open windows (none, «Ход
# решения», its «Проверка» page, both pages made), each going through the
# same transitions — grown from 3 to 10 by a paste and to 30 by an open,
# shrunk to 2 and to 0, a failed pass on a paste and the paste's undo, grown
# while a pass waits at its zero-diagonal box — with the passes after each,
# and ending by Alt+F4 or «Выход» with exit code 0. A heap fault in a window
# that measures the old system (the sanitizer build aborts at once) ends the
# program: the row it happened in is named.
# Usage: xvfb_sizes.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"

command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps.sh installs it)"
dir=$(mktemp -d)
trap 'rm -rf "$dir"; x_cleanup' EXIT

# A system of $1 unknowns whose diagonal outweighs its rows: rows of
# whole numbers between tabs, the free term last.
system_text() {
    awk -v n="$1" 'BEGIN {
        for (i = 1; i <= n; i++) {
            line = ""
            for (j = 1; j <= n + 1; j++) {
                v = (i == j) ? 4 * n : (i * 7 + j * 3) % 9 - 4
                line = line (j > 1 ? "\t" : "") v
            }
            print line
        }
    }'
}
system_text 3 >"$dir/sys3.txt"
system_text 30 >"$dir/sys30.txt"
sys10=$(system_text 10)
# The second row's middle cell is no number: the forward pass stops there.
bad3=$'1\t2\t3\t4\n5\tq\t7\t8\n9\t1\t2\t3'
# A zero first on the diagonal: the forward pass waits at its box.
zero3=$'0\t1\t1\t2\n1\t1\t1\t3\n1\t2\t3\t6'

# What the program wrote to its error stream, for a failure's message.
log="$dir/gauss.log"
# A sanitizer's report from its first lines, which name the fault and where.
log_tail() {
    { grep -m1 -A14 'ERROR: AddressSanitizer' "$log" || tail -n 15 "$log"; } 2>/dev/null | sed 's/^/  | /' >&2
}

# Clicks control $1, or cell ($2, $3) of grid $1: X delivers the events in
# order, so only the checks below wait for the program.
press() {
    xdotool mousemove --window "$win" $(control_point "$@") click 1
    sleep 0.05
}

# Fails unless the program still runs and shows no box; $1 names the row.
still_up() {
    sleep 0.25
    if ! kill -0 "$gauss_pid" 2>/dev/null; then
        wait "$gauss_pid"
        local code=$?
        gauss_pid=""
        log_tail
        fail "$windows: the program ended with $code at '$1'"
    fi
    no_error_box "$windows: at '$1'"
    if [ "$windows" != none ] && [ "$opened" = yes ]; then
        xdotool search --onlyvisible --name '^Ход решения$' >/dev/null 2>&1 ||
            fail "$windows: «Ход решения» went at '$1'"
    fi
}

offer_clipboard() {
    printf '%s' "$1" | xclip -i -selection clipboard >/dev/null 2>&1
    sleep 0.2
}

# Sets the number of unknowns to $1 by Edit1 and «Установить».
set_size() {
    press Edit1
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    press Button2
}

# Pastes $1 at Matr's top-left cell; a block beyond the grid sets Edit1.
paste_block() {
    offer_clipboard "$1"
    press Matr 0 0
    xdotool key ctrl+v
    sleep 0.3
}

passes() {
    press Button3
    press Button4
}

# Waits for a context menu, a popup over the program's window (not a hint).
wait_menu() {
    local id
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
            xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' || continue
            xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && continue
            return 0
        done
        sleep 0.05
    done
    fail "$windows: no context menu came up"
}

# Waits until no box captioned $1 (the program's title unless given) is up.
wait_no_box() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^${1:-gauss}\$" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "$windows: the box '${1:-gauss}' stays up after Return"
}

# Opens file $1 through Matr's context menu and Qt's file dialog.
open_file() {
    local dialog
    xdotool mousemove --window "$win" $(control_point Matr 1 1) click 3
    wait_menu
    # «Открыть…» is the entry before the last, «Сохранить систему…».
    xdotool key Up Up Return
    dialog=$(wait_window "Открыть систему") || exit 1
    xdotool type --delay 10 "$1"
    xdotool key Return
    for _ in $(seq 100); do
        xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.05
    done
    # Return may first close the name's completion list.
    xdotool key Return
    sleep 1
}

# Opens the windows the run is for, over the first pass's steps.
open_windows() {
    case $windows in
    none) ;;
    steps)
        xdotool key F7
        wait_window "Ход решения" >/dev/null || exit 1
        ;;
    check | both)
        # «Проверка…», the last entry of Memo1's menu.
        xdotool mousemove --window "$win" $(control_point Memo1) click 3
        wait_menu
        xdotool key Up Return
        wait_window "Ход решения" >/dev/null || exit 1
        if [ "$windows" = both ]; then
            # The steps page in front, the check page made and listening.
            xdotool windowactivate --sync "$win"
            xdotool key F7
        fi
        ;;
    esac
    sleep 0.5
}

# One run: the program started in locale $2 on a system of 3, the windows
# $1 opened, the transitions, the close by $3.
run() {
    windows=$1 opened=no
    LC_ALL=$2 LANG=$2 "$gauss" "$dir/sys3.txt" 2>"$log" &
    gauss_pid=$!
    win=$(wait_window "Системы линейных уравнений") || exit 1
    sleep 0.5
    passes
    still_up "the system of 3 opened at start, both passes"
    open_windows
    opened=yes
    still_up "the windows opened"

    paste_block "$sys10"
    press Button2
    passes
    still_up "grown to 10 by a paste, both passes"

    open_file "$dir/sys30.txt"
    passes
    still_up "grown to 30 by an open, both passes"

    set_size 2
    passes
    still_up "shrunk to 2, both passes"

    set_size 0
    press Button3
    still_up "shrunk to 0, forward pass"

    set_size 3
    paste_block "$bad3"
    press Button3
    wait_window "gauss" >/dev/null || { log_tail; fail "$windows: no box on the failed pass"; }
    xdotool key Return
    wait_no_box
    still_up "a failed pass on a pasted block"

    press Matr 3 0
    xdotool key ctrl+z
    passes
    still_up "the paste undone, both passes"

    # The box does not hold the window: grown to 10 and solved while the
    # pass waits, which then goes on with the new size.
    paste_block "$zero3"
    press Button3
    box=$(wait_window "Error") || exit 1
    paste_block "$sys10"
    press Button2
    press Button3
    still_up "grown to 10 while a pass waits at its box"
    xdotool windowactivate --sync "$box" key Return
    wait_no_box Error
    still_up "the waiting pass gone on with 10"

    quit_gauss "$3" "with the windows '$windows'"
}

start_x 1920x1080
start_openbox
run none C.UTF-8 alt+F4
run steps ru_RU.UTF-8 Выход
run check C.UTF-8 Выход
run both ru_RU.UTF-8 alt+F4
echo "sizes: passed"
