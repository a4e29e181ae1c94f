#!/usr/bin/env bash
# The real program under a window manager (openbox) on a virtual X display:
# the frame's outer corner and size, the first focus on Matr, and Alt+F4.
# Usage: xvfb_wm.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"
shot=${GAUSS_WM_SHOT:-$(shot_path gauss-wm.png)}

start_x
start_openbox
launch_gauss

# The outer rectangle, frame and title bar included, is 708 x 534 at (191, 154).
outer=""
for _ in $(seq 200); do
    read -r l r t b < <(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
    eval "$(xwininfo -id "$win" | awk -F: '/Absolute upper-left X/ {print "cx=" $2} /Absolute upper-left Y/ {print "cy=" $2}
                                              /Width/ {print "cw=" $2} /Height/ {print "ch=" $2}' | tr -d ' ')"
    if [ -n "${t:-}" ]; then
        outer="$((cx - l)),$((cy - t)) $((cw + l + r))x$((ch + t + b))"
        [ "$outer" = "191,154 708x534" ] && break
    fi
    sleep 0.05
done
if [ "$outer" != "191,154 708x534" ]; then
    xprop -id "$win" >&2
    xwininfo -id "$win" -tree >&2
    fail "outer rectangle is '$outer', not '191,154 708x534'"
fi

# The focus starts on Matr: typing goes straight into its first cell.
xdotool type --delay 30 "7"
xdotool key Return
sleep 0.3
import -window root "$shot"
has_mark "$shot" $((cx + 18 + 3)) $((cy + 42 + 4)) 20 10 || fail "typing at start did not reach Matr"

quit_gauss alt+F4
echo "wm: passed, screenshot in $shot"
