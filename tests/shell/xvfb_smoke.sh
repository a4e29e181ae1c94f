#!/usr/bin/env bash
# The real program on a virtual X display, driven by real input: sizes the
# system, types it into Matr, runs both passes, and ends by "Выход".
# Usage: xvfb_smoke.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"
shot=${GAUSS_SMOKE_SHOT:-$(shot_path gauss-smoke.png)}

start_x
# Arguments change nothing: Qt would otherwise take these for itself.
launch_gauss -platform offscreen -style windows --reverse -geometry 10x10+0+0

eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$X,$Y" = "191,154" ] || fail "window at $X,$Y, not 191,154"
[ "$WIDTH x $HEIGHT" = "708 x 534" ] || fail "window is ${WIDTH}x$HEIGHT, not 708x534"

click_on Edit1
xdotool type --delay 30 "3"
click_on Button2                 # Установить
# Into Matr from its first cell.
click_on Matr 0 0
type_rows "1 1 1 6" "1 2 2 11" "1 2 3 14"
import -window root "$shot.typed.png"
click_on Button3                 # Прямой ход
click_on Button4                 # Обратный ход
sleep 0.3
import -window root "$shot"

# The window's colour, the edge of Matr's fourth column (only there after the
# size was set) and the result lines drawn into Memo1.
bg=$(pixel "$shot" $((191 + 690)) $((154 + 500)))
[ "$bg" = "d7e4f2" ] || fail "window colour is $bg"
has_mark "$shot" $((191 + 18 + 64 * 2 + 8)) $((154 + 42 + 24 * 2 + 20)) 60 1 || fail "Matr shows no fourth column"
before=$(brightness "$shot.typed.png" $((191 + 556)) $((154 + 44)) 137 80)
after=$(brightness "$shot" $((191 + 556)) $((154 + 44)) 137 80)
awk -v a="$after" -v b="$before" 'BEGIN { exit !(a < b - 0.01) }' || fail "Memo1 shows no result lines ($before -> $after)"

quit_gauss
echo "smoke: passed, screenshot in $shot"
