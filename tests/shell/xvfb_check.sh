#!/usr/bin/env bash
# «Проверка» in the real program under openbox: the zero-pivot system
# (rows 0 1 1 and 1 1 2) fails in the passes as it always has; «Проверка…»
# from Memo1's menu then opens the «Ход решения» window on its «Проверка»
# page, whose verdict names the row exchange. Closing the main window ends the
# program with that window.
# Usage: xvfb_check.sh path/to/gauss [screenshot.png]
set -uo pipefail
gauss=$1
shot_out=${2:-}
source "$(dirname "$0")/xsession.bash"

start_x 1280x800
start_openbox
LC_ALL=ru_RU.UTF-8 "$gauss" &
gauss_pid=$!
win=$(wait_window "Системы линейных уравнений") || exit 1
sleep 0.5

click_at "$win" 276 338                 # Edit1
xdotool type --delay 30 "2"
click_at "$win" 236 380                 # Установить
click_at "$win" 40 54                   # Matr (0, 0)
type_rows "0 1 1" "1 1 2"
click_at "$win" 92 388                  # Прямой ход
wait_window "Error" >/dev/null || exit 1
xdotool key Return                      # «Неверно заданна матрица»
wait_window "gauss" >/dev/null || exit 1
xdotool key Return                      # Floating point division by zero.
sleep 0.3

xdotool mousemove --window "$win" 620 150 click 3   # Memo1's menu
sleep 0.5
xdotool key Up Return                   # its last item, «Проверка…»
check=$(wait_window "Ход решения") || exit 1
sleep 1

if [ -n "$shot_out" ]; then
    # Both windows: the rectangle that holds their outer rectangles.
    xdotool mousemove 0 0
    sleep 0.5
    read -r x y w h <<<"$(outer_rect "$win")"
    read -r x2 y2 w2 h2 <<<"$(outer_rect "$check")"
    left=$((x < x2 ? x : x2)); top=$((y < y2 ? y : y2))
    right=$((x + w > x2 + w2 ? x + w : x2 + w2)); bottom=$((y + h > y2 + h2 ? y + h : y2 + h2))
    import -window root "$shot_out.full.png"
    convert "$shot_out.full.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$shot_out"
    rm -f "$shot_out.full.png"
fi

mark_clipboard
# The verdict: a selectable label at the top of the page, below the tabs.
xdotool mousemove --window "$check" 120 52 click 1
xdotool key ctrl+a ctrl+c
expect "verdict" "$(read_clipboard)" \
    "Решение единственное, но метод без перестановки строк останавливается на нулевом элементе в строке 1; переставьте уравнения 1 и 2"


xdotool windowactivate --sync "$win" key alt+F4
wait_exit "$gauss_pid" 10
gauss_pid=""
expect "exit code" "$exit_code" 0
echo "ok"
