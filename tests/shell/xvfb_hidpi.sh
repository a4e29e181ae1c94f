#!/usr/bin/env bash
# The real program at twice the density (QT_SCALE_FACTOR=2) on a virtual X
# display: the window, the grid's cells and lines, and the exit button's
# picture all come out twice as large as at the normal density, the lines
# two pixels wide.
# Usage: xvfb_hidpi.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"
shot=${GAUSS_HIDPI_SHOT:-$(shot_path gauss-hidpi)}

start_x 2000x1400

# Starts the program at scale $1, sets three unknowns and takes a screenshot into $2.
run_at() {
    local s=$1
    launch_gauss QT_SCALE_FACTOR="$s"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    [ "$X,$Y ${WIDTH}x$HEIGHT" = "$((191 * s)),$((154 * s)) $((708 * s))x$((534 * s))" ] ||
        fail "at scale $s the window is ${WIDTH}x$HEIGHT at $X,$Y"
    click_on Edit1
    xdotool type --delay 30 "3"
    click_on Button2               # Установить
    xdotool mousemove 0 0
    sleep 0.3
    import -window root "$2"
    quit_gauss Выход "at scale $s"
}

# Prints "WIDTHxHEIGHT" of the box around the door's leaf (its one yellow)
# inside BitBtn1 on screenshot $1 at scale $2.
leaf_box() {
    convert "$1" -crop "$((121 * $2))x$((25 * $2))+$(((191 + 176) * $2))+$(((154 + 392) * $2))" +repage \
        -fill black +opaque "rgb(224,176,32)" -trim -format '%wx%h' info:
}

run_at 1 "$shot-1.png"
run_at 2 "$shot-2.png"

# The line after Matr's first column, in its second row (the first holds the
# current cell): at layout x = 16 + 2 + 64, one pixel wide, with the cells'
# white on either side; at scale 2 all of it doubles.
y=$((154 + 40 + 2 + 25 + 12))
for s in 1 2; do
    line_x=$(((191 + 82) * s))
    for dx in $(seq 0 $((s - 1))); do
        [ "$(pixel "$shot-$s.png" $((line_x + dx)) $((y * s)))" = c0c0c0 ] || fail "scale $s: no grid line at +$dx"
    done
    [ "$(pixel "$shot-$s.png" $((line_x - 1)) $((y * s)))" = ffffff ] || fail "scale $s: the line is too wide on the left"
    [ "$(pixel "$shot-$s.png" $((line_x + s)) $((y * s)))" = ffffff ] || fail "scale $s: the line is too wide on the right"
done

leaf1=$(leaf_box "$shot-1.png" 1)
leaf2=$(leaf_box "$shot-2.png" 2)
[ "${leaf1%x*}" -gt 2 ] || fail "no door picture on BitBtn1 ($leaf1)"
# Drawn afresh at each density, a slanted edge may take a pixel more or less.
near_double() { [ $(($2 - 2 * $1)) -ge -1 ] && [ $(($2 - 2 * $1)) -le 1 ]; }
near_double "${leaf1%x*}" "${leaf2%x*}" && near_double "${leaf1#*x}" "${leaf2#*x}" ||
    fail "the door's leaf is $leaf1 at scale 1 and $leaf2 at scale 2"
echo "hidpi: passed, screenshots in $shot-1.png and $shot-2.png"
