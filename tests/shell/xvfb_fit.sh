#!/usr/bin/env bash
# The real program at twice the density (QT_SCALE_FACTOR=2) on a 1280 x 1024
# display under a window manager: the stored 708 x 534 would come out larger
# than the screen, so the window opens within the screen's available area,
# frame included, and scrolls to reach the controls beyond its client area.
# Usage: xvfb_fit.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"
shot=${GAUSS_FIT_SHOT:-$(shot_path gauss-fit)}

start_x 1280x1024
start_openbox
read -r _ _ area_w area_h _ < <(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ',')

launch_gauss QT_SCALE_FACTOR=2

# The outer rectangle settles inside the work area once the frame is known.
inside=""
for _ in $(seq 100); do
    read -r ox oy ow oh < <(outer_rect "$win")
    if [ -n "${oh:-}" ] && [ "$ox" -ge 0 ] && [ "$oy" -ge 0 ] &&
        [ $((ox + ow)) -le "$area_w" ] && [ $((oy + oh)) -le "$area_h" ]; then
        inside=yes
        break
    fi
    sleep 0.05
done
[ -n "$inside" ] || fail "the window's outer rectangle ${ow:-?}x${oh:-?} at ${ox:-?},${oy:-?} leaves the ${area_w}x$area_h work area"
# As large as the area allows: a window shrunk far below it would hide more than needed.
[ "$ow" -ge $((area_w - 4)) ] && [ "$oh" -ge $((area_h - 4)) ] || fail "the window is only ${ow}x$oh"

eval "$(xwininfo -id "$win" | awk -F: '/Absolute upper-left X/ {print "cx=" $2} /Absolute upper-left Y/ {print "cy=" $2}
                                          /Width/ {print "cw=" $2} /Height/ {print "ch=" $2}' | tr -d ' ')"
# Label2 ("Исходная матрица") at layout x 24, y 16: prints the left edge of its
# ink in screenshot $1, nothing while there is none. The ink moves left with the canvas.
label_x() {
    local x
    x=$(convert "$1" -crop "$((cw / 2))x$((2 * 23))+$cx+$((cy + 2 * 16))" +repage \
        -colorspace Gray -threshold 50% -negate -trim -format '%X' info: 2>/dev/null | tr -d '+')
    [ "${x:--1}" -ge 0 ] && echo "$x"
}
# Takes screenshot $1 until Label2's ink shows in it, left of x $2 when given,
# for up to 10 seconds, and prints its x. On a loaded machine the first paint,
# the clicks and the repaint after them come late: a fixed wait once took the
# screenshot before them.
wait_label_x() {
    local x
    for _ in $(seq 50); do
        import -window root "$1"
        x=$(label_x "$1")
        if [ -n "$x" ] && [ "$x" -lt "${2:-999999}" ]; then
            echo "$x"
            return 0
        fi
        sleep 0.2
    done
}

x1=$(wait_label_x "$shot-1.png")
[ -n "$x1" ] || fail "Label2 never showed"
# The client area is narrower than the controls' 2 x 697 pixels: the window's
# horizontal scroll bar runs along its bottom, and its right arrow scrolls
# the controls to the left.
[ "$cw" -lt $((2 * 697)) ] || fail "the client area is ${cw} pixels wide"
for _ in $(seq 20); do
    xdotool mousemove --window "$win" $((cw - 8)) $((ch - 8)) click 1
done
xdotool mousemove 0 0
x2=$(wait_label_x "$shot-2.png" "$x1")
[ -n "$x2" ] || fail "the window did not scroll (Label2 at x $x1, then $(label_x "$shot-2.png"))"

quit_gauss alt+F4
echo "fit: passed, ${ow}x$oh at $ox,$oy; screenshots in $shot-1.png and $shot-2.png"
