#!/usr/bin/env bash
# «Ход решения» under a window manager (openbox): on a wide screen it opens
# beside the main window; on a 1024 x 768 screen, where it has no room
# beside, it leaves the main window's buttons in sight and covers less of
# its grids than the whole of them, at a width that holds its list and a column.
# Usage: xvfb_steps.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"

# The grids' outer corners in the main window's client area: Matr's top left, StringGrid1's bottom right.
grids_from=(16 40)
grids_to=(537 329)
# The buttons' likewise: Button3's left edge to the right-hand buttons' right, Button2's top to Button4's bottom.
buttons_from=(40 368)
buttons_to=(696 440)

# Opens the steps window by its key and prints both outer rectangles, the
# main window's first: "X Y WIDTH HEIGHT" each, one line.
open_steps() {
    local steps main
    xdotool key F7
    steps=$(wait_window "Ход решения") || exit 1
    main=$(outer_rect "$win")
    # Its place settles once the frame is on.
    sleep 0.5
    echo "$main $(outer_rect "$steps")"
}

# Closes the steps window, which has the focus, by Escape: it may lie over Выход.
close_steps() {
    xdotool key Escape
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Ход решения$' >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "Escape did not close the steps window"
}

# The client area's upper-left corner of window $1, "X Y".
client_corner() {
    xwininfo -id "$1" |
        awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2} END {print x, y}' | tr -s ' '
}

start_x 1920x1080
start_openbox
launch_gauss
read -r mx my mw mh sx sy sw sh < <(open_steps)
[ -n "${sh:-}" ] || fail "no outer rectangles on the wide screen"
[ "$sx" -ge $((mx + mw)) ] ||
    fail "wide screen: steps window at $sx,$sy ${sw}x$sh is not right of the main window at $mx,$my ${mw}x$mh"
[ $((sx + sw)) -le 1920 ] && [ $((sy + sh)) -le 1080 ] ||
    fail "wide screen: steps window at $sx,$sy ${sw}x$sh runs off the screen"
close_steps
quit_gauss
x_cleanup
x_pids=()

start_x 1024x768
start_openbox
launch_gauss
read -r mx my mw mh sx sy sw sh < <(open_steps)
[ -n "${sh:-}" ] || fail "no outer rectangles on the small screen"
read -r cx cy < <(client_corner "$win")
bx1=$((cx + buttons_from[0])) by1=$((cy + buttons_from[1])) bx2=$((cx + buttons_to[0])) by2=$((cy + buttons_to[1]))
if [ "$sx" -le "$bx2" ] && [ $((sx + sw - 1)) -ge "$bx1" ] &&
    [ "$sy" -le "$by2" ] && [ $((sy + sh - 1)) -ge "$by1" ]; then
    fail "small screen: steps window at $sx,$sy ${sw}x$sh covers the buttons at $bx1,$by1 to $bx2,$by2"
fi
# Matr's left edge stays in sight: the window lies right of it.
gx1=$((cx + grids_from[0]))
[ "$sx" -gt "$gx1" ] || fail "small screen: steps window at $sx,$sy ${sw}x$sh covers the left grid's left edge at $gx1"
[ "$sw" -ge 480 ] || fail "small screen: steps window only $sw px wide"
[ "$sx" -ge 0 ] && [ "$sy" -ge 0 ] && [ $((sx + sw)) -le 1024 ] && [ $((sy + sh)) -le 768 ] ||
    fail "small screen: steps window at $sx,$sy ${sw}x$sh runs off the screen"
close_steps
quit_gauss
echo "steps: passed"
