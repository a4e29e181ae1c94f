#!/usr/bin/env bash
# The window's buttons for what its menus and keys offer, under a window
# manager, on a wide and on a 1024 x 768 screen: «Справка» by its button and
# by F1 (Escape closes it), «Открыть…» by Ctrl+O (its dialog), «Ход решения…»
# by its button, clear of the main window's buttons; the focus stays in Matr
# through the clicks, so typing goes on where it was. At twice the density
# the buttons are where the window's scale puts them.
# Usage: xvfb_entry.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"

# The new buttons in the client area at 96 dpi: «Ход решения…», «Справка».
steps_button=(372 380)
help_button=(644 380)
# All the main window's buttons: Button3's left edge to the right-hand
# buttons' right edge, Button2's top to Button4's bottom.
buttons_from=(40 368)
buttons_to=(696 440)

client_corner() {
    xwininfo -id "$1" |
        awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2} END {print x, y}' | tr -s ' '
}

# Waits until no visible window is named exactly $1.
wait_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "window '$1' did not close"
}

run_on() {
    local size=$1 screen_w=${1%x*} screen_h=${1#*x} help steps dialog cx cy sx sy sw sh
    start_x "$size"
    start_openbox
    launch_gauss
    sleep 0.5
    # A digit typed into Matr's cell, which keeps the focus through the clicks below.
    click_on Matr 0 0
    xdotool type --delay 30 "7"

    click_at "$win" "${help_button[@]}"
    help=$(wait_window "Справка") || exit 1
    xdotool key Escape
    wait_gone "Справка"
    xdotool windowactivate --sync "$win"
    xdotool key F1
    help=$(wait_window "Справка") || exit 1
    xdotool key ctrl+f
    sleep 0.3
    xdotool key Escape Escape
    wait_gone "Справка"

    xdotool windowactivate --sync "$win"
    xdotool key ctrl+o
    dialog=$(wait_window "Открыть систему") || exit 1
    sleep 0.5
    xdotool key Escape
    wait_gone "Открыть систему"
    no_error_box "after the open dialog was cancelled on $size"

    xdotool windowactivate --sync "$win"
    click_at "$win" "${steps_button[@]}"
    steps=$(wait_window "Ход решения") || exit 1
    sleep 0.5
    read -r sx sy sw sh < <(outer_rect "$steps")
    [ -n "${sh:-}" ] || fail "$size: the steps window was never framed"
    read -r cx cy < <(client_corner "$win")
    local bx1=$((cx + buttons_from[0])) by1=$((cy + buttons_from[1]))
    local bx2=$((cx + buttons_to[0])) by2=$((cy + buttons_to[1]))
    if [ "$sx" -le "$bx2" ] && [ $((sx + sw - 1)) -ge "$bx1" ] && [ "$sy" -le "$by2" ] && [ $((sy + sh - 1)) -ge "$by1" ]; then
        fail "$size: the steps window at $sx,$sy ${sw}x$sh covers the buttons at $bx1,$by1 to $bx2,$by2"
    fi
    [ "$sx" -ge 0 ] && [ "$sy" -ge 0 ] && [ $((sx + sw)) -le "$screen_w" ] && [ $((sy + sh)) -le "$screen_h" ] ||
        fail "$size: the steps window at $sx,$sy ${sw}x$sh runs off the screen"
    # Its list and one column of the longest number: far more than the 238 px it once got.
    [ "$sw" -ge 480 ] || fail "$size: the steps window is only $sw px wide"
    xdotool key Escape
    wait_gone "Ход решения"

    # The digit typed at the start is still in the cell, the editor still open:
    # a second digit goes after it, and Enter stores both.
    xdotool windowactivate --sync "$win"
    xdotool type --delay 30 "8"
    xdotool key Return
    mark_clipboard
    xdotool key ctrl+c
    expect "$size: Matr's cell after the clicks" "$(read_clipboard)" "78"
    quit_gauss
    x_cleanup
    x_pids=()
}

run_on 1920x1080
run_on 1024x768

# At twice the density the buttons grow with the window: «Справка» lies at twice its place.
start_x 2000x1400
start_openbox
launch_gauss QT_SCALE_FACTOR=2
sleep 0.5
click_at "$win" $((help_button[0] * 2)) $((help_button[1] * 2))
wait_window "Справка" >/dev/null || exit 1
xdotool key Escape
wait_gone "Справка"
quit_gauss
echo "entry: passed"
