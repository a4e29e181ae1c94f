#!/usr/bin/env bash
# The real program under a window manager (openbox) on a virtual X display:
# the frame's outer corner and size, the first focus on Matr, and Alt+F4.
# Usage: xvfb_wm.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"
shot=${GAUSS_WM_SHOT:-/tmp/gauss-wm.png}

command -v openbox >/dev/null || fail "openbox is not installed (scripts/deps.sh installs it)"
start_x
wm_log=$(mktemp)
openbox --sm-disable >"$wm_log" 2>&1 &
x_pids+=($!)
# Ready once its check window carries its name.
wm_ready() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
    [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q Openbox
}
for _ in $(seq 200); do
    wm_ready && break
    sleep 0.05
done
wm_ready || { cat "$wm_log" >&2; fail "openbox did not start"; }

"$gauss" &
gauss_pid=$!
win=$(wait_window "Системы линейных уравнений") || exit 1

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

xdotool key alt+F4
wait_exit "$gauss_pid" 10
gauss_pid=""
[ "$exit_code" = "0" ] || fail "exit code $exit_code after Alt+F4"
echo "wm: passed, screenshot in $shot"
