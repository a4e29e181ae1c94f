#!/usr/bin/env bash
# Hints of the real program on a virtual X display under a window manager:
# a hint shows when the pointer rests on Edit1 and goes at once at any key
# or mouse-button press, a modifier key alone included.
# Usage: xvfb_hints.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"
shot=${GAUSS_HINTS_SHOT:-$(shot_path gauss-hints.png)}

start_x
start_openbox
launch_gauss
sleep 0.3

# The program's visible windows: the main window, and the hint while it shows.
windows() { xdotool search --onlyvisible --pid "$gauss_pid" 2>/dev/null | wc -l; }

# Rests the pointer on Edit1 until its hint shows.
show_hint() {
    local x y
    xdotool mousemove --window "$win" 600 600   # the bare window: no hint there
    for _ in $(seq 120); do
        [ "$(windows)" -eq 1 ] && break
        sleep 0.05
    done
    read -r x y <<<"$(control_point Edit1)"
    xdotool mousemove --window "$win" $((x - 6)) "$y"
    sleep 0.05
    xdotool mousemove --window "$win" "$x" "$y"
    for _ in $(seq 120); do
        [ "$(windows)" -ge 2 ] && return 0
        sleep 0.05
    done
    fail "no hint over Edit1"
}

show_hint
import -window root "$shot"
for press in "key shift" "key ctrl" "key a" "key Escape" "key F2" "click 1" "click 2"; do
    show_hint
    xdotool $press
    # Gone at once: well before the 2.5 s a hint lasts. Polled, so that a
    # loaded machine's slower event delivery does not count as a stay.
    gone=""
    for _ in $(seq 20); do
        sleep 0.05
        if [ "$(windows)" -eq 1 ]; then gone=1; break; fi
    done
    [ -n "$gone" ] || fail "the hint stayed after '$press'"
done

quit_gauss alt+F4
echo "hints: passed, screenshot in $shot"
