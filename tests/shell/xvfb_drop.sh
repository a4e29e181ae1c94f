#!/usr/bin/env bash
# Text dragged from another Qt program onto Matr in the real program on a
# virtual X display. A block lands and sets Edit1 to its size. A text past
# the X server's request limit (16 MiB by default), which a Qt program cannot
# hand over in a drag, gives a box that says the drag brought no text, and
# how else to get it in, after Qt's wait of about 5 s; not a word of the
# clipboard being empty, and the cells as they were.
# Usage: xvfb_drop.sh <path of gauss> <path of dragsource>
set -uo pipefail
gauss=$1
dragsource=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"
shot=${GAUSS_DROP_SHOT:-$(shot_path gauss-drop.png)}

command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps.sh installs it)"

# Drags the text $1 from a new drag source onto cell ($2, $3) of Matr.
drag_onto() {
    local pid x y wx wy
    "$dragsource" "$1" 2>/dev/null &
    pid=$!
    x_pids+=($pid)
    wait_window dragsource >/dev/null || exit 1
    sleep 0.3
    read -r x y < <(control_point Matr "$2" "$3")
    eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(X|Y)=')"
    xdotool mousemove 50 50 mousedown 1
    # Qt starts a drag once the pointer has moved a few pixels, then follows it.
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((50 + (X + x - 50) * step / 8)) $((50 + (Y + y - 50) * step / 8))
        sleep 0.05
    done
    sleep 0.3
    xdotool mouseup 1
}

start_x
launch_gauss LC_ALL=C.UTF-8 LANG=C.UTF-8

drag_onto block 0 0
sleep 1
no_error_box "after the block's drop"
# Edit1 has the block's size; Установить shows all of it.
click_on Button2
click_on Matr 1 0
mark_clipboard
xdotool key ctrl+a ctrl+c
expect "Matr after the drop and Установить" "$(read_clipboard)" $'1\t2\t\n3\t4\t'

drag_onto 17000000 0 0
wait_box=$(date +%s)
for _ in $(seq 600); do
    xdotool search --onlyvisible --name '^gauss$' >/dev/null 2>&1 && break
    sleep 0.05
done
xdotool search --onlyvisible --name '^gauss$' >/dev/null 2>&1 || fail "no box after the drop of 17 million characters"
echo "the box came $(($(date +%s) - wait_box)) s after the drop"
sleep 0.3
import -window root "$shot"
mark_clipboard
xdotool key ctrl+c
expect "the box's text" "$(read_clipboard | sed -n 4p)" \
    'Вставка не выполнена: перетаскивание не передало текст — программа, из которой его перетащили, не отдала его (так бывает с очень длинным текстом). Скопируйте текст и вставьте его (Ctrl+V) или сохраните в файл и откройте через «Открыть…».'
xdotool key Return
sleep 0.3
no_error_box "after OK"
click_on Matr 1 0
mark_clipboard
xdotool key ctrl+a ctrl+c
expect "Matr after the refused drop" "$(read_clipboard)" $'1\t2\t\n3\t4\t'
quit_gauss
echo "drop: passed, screenshot in $shot"
