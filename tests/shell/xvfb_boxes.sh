#!/usr/bin/env bash
# The two boxes of the real program on a virtual X display: the error box
# (captioned after the executable's file name, blocking the window) and the
# zero-diagonal box (leaving the window usable, ending with the window).
# Usage: xvfb_boxes.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"
shot=${GAUSS_BOXES_SHOT:-$(shot_path gauss-boxes.png)}

work=$(mktemp -d)
x_cleanup_work() { rm -rf "$work"; x_cleanup; }
trap x_cleanup_work EXIT
# The title comes from the file name: cut at the first full stop, lower case after the first letter.
mkdir -p "$work/v1.0"
cp "$gauss" "$work/v1.0/GAUSS.EXE"
gauss=$work/v1.0/GAUSS.EXE

start_x
launch_gauss

# A size that is not a number: the error box, and the window takes no click meanwhile.
click_on Edit1
xdotool type --delay 30 "abc"
click_on Button2                   # Установить
wait_window "Gauss" >/dev/null || exit 1
import -window root "$shot.error.png"
click_on BitBtn1                   # Выход, while the box is up: nothing
kill -0 "$gauss_pid" 2>/dev/null || fail "the window took a click while the error box was up"
xdotool key Return                 # OK has the focus
sleep 0.3
xdotool search --onlyvisible --name '^Gauss$' >/dev/null && fail "the error box stayed after OK"

# One unknown with a zero on the diagonal: the zero-diagonal box.
click_on Edit1
xdotool key ctrl+a BackSpace
xdotool type --delay 30 "1"
click_on Button2                   # Установить
click_on Matr 0 0
xdotool type --delay 30 "0"
xdotool key Return Right
xdotool type --delay 30 "5"
xdotool key Return
click_on Button3                   # Прямой ход
wait_window "Error" >/dev/null || exit 1
import -window root "$shot"

# The window stays usable: a new size is set while the pass waits in the box.
click_on Edit1
xdotool key ctrl+a BackSpace
xdotool type --delay 30 "2"
click_on Button2                   # Установить
import -window root "$shot.resized.png"
# The line after Matr's third column: in a 2-column grid that strip is bare.
has_mark "$shot.resized.png" $((191 + 18 + 64 * 2 + 8)) $((154 + 42 + 24 + 20)) 70 1 ||
    fail "Установить did nothing while the zero-diagonal box was up"

# Closing the window ends the program, box and all, with exit code 0.
quit_gauss Выход "with the zero-diagonal box up"
echo "boxes: passed, screenshots in $shot*"
