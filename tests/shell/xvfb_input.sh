#!/usr/bin/env bash
# The ways in, as a user takes them on a virtual X display: a click on the
# first cell (its editor opens) and Ctrl+V of a 3 x 4 block from another
# program, solved; a typo found by the cell that becomes current once the
# error box is closed; the system saved by «Сохранить систему…» and opened
# again by «Открыть…» through the file dialogs.
# Usage: xvfb_input.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"

command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps.sh installs it)"

work=$(mktemp -d "${TMPDIR:-/tmp}/gauss-input.XXXXXX")
trap 'x_cleanup; rm -rf "$work"' EXIT

# Prints what Ctrl+C copies from Matr after the keys $@.
copied_after() {
    mark_clipboard
    [ $# -eq 0 ] || xdotool key "$@"
    xdotool key ctrl+c
    read_clipboard
}

# Waits for the program's error box (captioned with the title, "gauss"), and
# closes it with Enter.
close_error_box() {
    local box
    box=$(wait_window gauss) || exit 1
    xdotool windowactivate --sync "$box" key Return
    sleep 0.3
}

# Chooses item $1 of Matr's context menu, counted from its end, by the keyboard.
menu_item_from_end() {
    xdotool key Menu
    sleep 0.3
    for _ in $(seq "$1"); do xdotool key Up; done
    xdotool key Return
}

# Types path $2 into the file dialog titled $1 and accepts it.
answer_file_dialog() {
    local dialog
    dialog=$(wait_window "$1") || exit 1
    xdotool windowactivate --sync "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    sleep 0.5
}

start_x
start_openbox
LC_ALL=C.UTF-8 LANG=C.UTF-8 "$gauss" &
gauss_pid=$!
win=$(wait_window "Системы линейных уравнений") || exit 1

# 1. The paste trap: click the current cell, which opens its editor, then Ctrl+V.
printf '2\t1\t-1\t8\n-3\t-1\t2\t-11\n-2\t1\t2\t-3\n' | xclip -i -selection clipboard >/dev/null 2>&1
sleep 0.2
click_at "$win" 40 54              # Matr (0, 0): the editor opens
xdotool key ctrl+v
sleep 0.3
no_error_box "after Ctrl+V in the editor"
click_at "$win" 236 380            # Установить: the size field holds 3
click_at "$win" 92 388             # Прямой ход
click_at "$win" 92 428             # Обратный ход
no_error_box "after both passes on the pasted system"
mark_clipboard
click_at "$win" 620 200            # Memo1
xdotool key ctrl+a ctrl+c
expect "Memo1 after the passes" "$(read_clipboard)" $'x3=-1\nx2=3\nx1=2'

# 2. A typo at (2, 1): after the error box the cell is current, and copying copies it.
click_at "$win" 170 79             # Matr (2, 1)
xdotool type --delay 30 "1,2.3"
xdotool key Return
click_at "$win" 40 54              # back to (0, 0)
click_at "$win" 92 388             # Прямой ход
close_error_box
expect "the current cell after the error box" "$(copied_after)" "1,2.3"
xdotool type --delay 30 "2"        # corrected where it was found
xdotool key Return

# 3. Saved, then opened again over a changed grid.
menu_item_from_end 1               # «Сохранить систему…»
answer_file_dialog "Сохранить систему" "$work/system.txt"
[ -f "$work/system.txt" ] || fail "no file saved"
expect "the saved file" "$(cat "$work/system.txt")" $'2\t1\t-1\t8\n-3\t-1\t2\t-11\n-2\t1\t2\t-3'
click_at "$win" 40 54
xdotool type --delay 30 "9"
xdotool key Return
menu_item_from_end 2               # «Открыть…»
answer_file_dialog "Открыть систему" "$work/system.txt"
no_error_box "after opening the saved file"
expect "Matr after «Открыть…»" "$(copied_after ctrl+a)" $'2\t1\t-1\t8\n-3\t-1\t2\t-11\n-2\t1\t2\t-3'
import -window root "$(shot_path input.png)" 2>/dev/null || true

click_at "$win" 236 404            # Выход
wait_exit "$gauss_pid" 10
gauss_pid=""
[ "$exit_code" = "0" ] || fail "exit code $exit_code after Выход"
echo "input: passed"
