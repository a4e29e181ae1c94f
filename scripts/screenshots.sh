#!/usr/bin/env bash
# Takes the README's pictures of the window, frame included, under openbox on
# a virtual X display: empty as it opens, after solving the 3 x 3 system below,
# and with Matr's context menu open after pasting the system back in
#   x1 +  x2 +  x3 =  6
#   x1 + 2x2 + 2x3 = 11
#   x1 + 2x2 + 3x3 = 14
# and «Ход решения» opened from the result box's menu, a few steps on.
# Usage: scripts/screenshots.sh [path of gauss] [output folder]
#   defaults: build/app/gauss and docs. SCALE=2 takes them as on a screen of
#   twice the density (QT_SCALE_FACTOR), on a screen big enough for that.
# Needs Xvfb, openbox, xdotool, x11-utils and ImageMagick (scripts/deps.sh).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
gauss=${1:-$root/build/app/gauss}
out=${2:-$root/docs}
scale=${SCALE:-1}
source "$root/tests/shell/xsession.bash"

[ -x "$gauss" ] || fail "no program at $gauss (build it first)"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"; x_cleanup' EXIT

# Logical pixels of the window's client area to device pixels.
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
click() { click_at "$win" "$(px "$1")" "$(px "$2")"; }

# Wide enough for «Ход решения», cascaded from the main window.
start_x "$(px 1280)x$(px 800)"
start_openbox
QT_SCALE_FACTOR=$scale "$gauss" &
gauss_pid=$!
win=$(wait_window "Системы линейных уравнений") || exit 1

# The window takes its final size once the frame is known: wait until the
# outer rectangle stops changing.
rect=""
for _ in $(seq 100); do
    sleep 0.1
    now=$(outer_rect "$win")
    [ -n "$now" ] && [ "$now" = "$rect" ] && break
    rect=$now
done
[ -n "$rect" ] || fail "openbox did not frame the window"

# Shoots the window's outer rectangle into $1, with the pointer out of the way
# so that no hint is showing.
shoot() {
    local x y w h
    xdotool mousemove 0 0
    sleep 0.8
    read -r x y w h <<<"$(outer_rect "$win")"
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${w}x$h+$x+$y" +repage "$1"
    echo "$1: ${w}x$h"
}

suffix=""
[ "$scale" = 1 ] || suffix="-x$scale"
shoot "$out/screenshot-empty$suffix.png"

click 276 338                   # Edit1
xdotool type --delay 30 "3"
click 236 380                   # Установить
click 40 54                     # Matr (0, 0)
type_rows "1 1 1 6" "1 2 2 11" "1 2 3 14"
click 92 388                    # Прямой ход
click 92 428                    # Обратный ход
shoot "$out/screenshot-solved$suffix.png"

# «Ход решения…» is the last item but one of the result box's menu, above
# «Проверка…»; Up from no item reaches the last. Then four steps down: row 3
# reduced by row 2.
xdotool mousemove --window "$win" "$(px 620)" "$(px 150)" click 3
sleep 0.5
xdotool key Up Up Return
steps=$(wait_window "Ход решения") || exit 1
sleep 0.5
xdotool key Home Down Down Down
main=$win
win=$steps
shoot "$out/screenshot-steps$suffix.png"
xdotool key Escape
xdotool windowclose "$steps" 2>/dev/null || true
win=$main

click 105 54                    # Matr (1, 0)
xdotool key ctrl+a ctrl+c       # the whole system onto the clipboard
click 40 54                     # Matr (0, 0)
xdotool key ctrl+v              # and back in: the undo is on offer
xdotool mousemove --window "$win" "$(px 110)" "$(px 80)" click 3
shoot "$out/screenshot-menu$suffix.png"
xdotool key Escape

click 236 404                   # Выход
wait_exit "$gauss_pid" 10
gauss_pid=""
