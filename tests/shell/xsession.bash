# Helpers for the tests that run the real program on a virtual X display.
# Sourced, not run: tests/CMakeLists.txt names the scripts that ctest runs.

x_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Sanitizer builds: leaks inside the system's D-Bus library are not ours.
export LSAN_OPTIONS="suppressions=$x_dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

x_pids=()
gauss_pid=""

x_cleanup() {
    if [ -n "$gauss_pid" ] && kill -0 "$gauss_pid" 2>/dev/null; then kill "$gauss_pid" 2>/dev/null || true; fi
    for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap x_cleanup EXIT

# Prints a path for screenshot $1 in a new directory of this run's own; the
# screenshots stay there for a look after a failure.
shot_path() { printf '%s/%s\n' "$(mktemp -d "${TMPDIR:-/tmp}/gauss.XXXXXX")" "$1"; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts Xvfb on a display it picks itself and exports DISPLAY. The screen
# is 1024 x 768 unless $1 gives another size as WIDTHxHEIGHT.
# Fails unless $2 is exactly $3; $1 says what was read.
expect() {
    [ "$2" = "$3" ] || fail "$1: got '$(printf '%s' "$2" | sed -n l | tr -d '\n')', expected '$3'"
}

# Fails if one of the program's boxes (captioned with the title) is up; $1 says when.
no_error_box() {
    xdotool search --onlyvisible --name '^gauss$' >/dev/null 2>&1 && fail "an error box is up: $1"
    return 0
}

start_x() {
    local fifo n
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    # -noreset: otherwise the server resets when its last client leaves, and the next one may find it gone.
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    x_pids+=($!)
    read -r -t 20 n <"$fifo" || n=""
    rm -f "$fifo"
    [ -n "$n" ] || fail "Xvfb did not start"
    export DISPLAY=":$n"
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "display $DISPLAY does not answer"
}

# Starts openbox on the display and waits until it manages windows.
start_openbox() {
    local log
    command -v openbox >/dev/null || fail "openbox is not installed (scripts/deps.sh installs it)"
    log=$(mktemp)
    openbox --sm-disable >"$log" 2>&1 &
    x_pids+=($!)
    for _ in $(seq 200); do
        openbox_ready && { rm -f "$log"; return 0; }
        sleep 0.05
    done
    cat "$log" >&2
    fail "openbox did not start"
}

# Ready once its check window carries its name.
openbox_ready() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
    [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q Openbox
}

# Prints the outer rectangle of window $1, frame included, as "X Y WIDTH HEIGHT"
# once the window manager has framed it; prints nothing if it never does.
outer_rect() {
    local l r t b cx cy cw ch
    for _ in $(seq 200); do
        read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
        if [ -n "${t:-}" ]; then
            eval "$(xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {print "cx=" $2} /Absolute upper-left Y/ {print "cy=" $2}
                                                  /Width/ {print "cw=" $2} /Height/ {print "ch=" $2}' | tr -d ' ')"
            echo "$((cx - l)) $((cy - t)) $((cw + l + r)) $((ch + t + b))"
            return 0
        fi
        sleep 0.05
    done
}

# Waits for a window whose name is exactly $1 and prints its id.
# Call as: id=$(wait_window NAME) || exit 1
wait_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    fail "no window named '$1'"
}

# Clicks at (x, y) relative to window $1's client area.
click_at() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.2
}

# --- The program's window ----------------------------------------------------

# Where the tests click: a point inside each control, in the window's client
# area at 96 dpi. Qt scales the whole window on denser screens (gauss_scale).
declare -A control_at=(
    [Edit1]="276 338"
    [Button2]="236 380" # Установить
    [BitBtn1]="236 404" # Выход
    [Button3]="92 388"  # Прямой ход, in GroupBox1
    [Button4]="92 428"  # Обратный ход, in GroupBox1
    [Memo1]="620 200"
)
# The grids' top-left corners. Inside a 2-pixel border each cell is 64 x 24
# pixels with a grid line after it: cells repeat every 65 x 25.
declare -A grid_at=(
    [Matr]="16 40"
    [StringGrid1]="296 40"
)

gauss_scale=1

# Prints "x y" for control $1, or for cell (column $2, row $3) of grid $1,
# in the client area of the window at gauss_scale.
control_point() {
    local x y
    if [ -n "${control_at[$1]:-}" ]; then
        read -r x y <<<"${control_at[$1]}"
    elif [ -n "${grid_at[$1]:-}" ] && [ $# -eq 3 ]; then
        read -r x y <<<"${grid_at[$1]}"
        x=$((x + 2 + 65 * $2 + 22))
        y=$((y + 2 + 25 * $3 + 12))
    else
        fail "no control '$*' in the window"
    fi
    echo "$((x * gauss_scale)) $((y * gauss_scale))"
}

# Clicks control $1, or cell ($2, $3) of grid $1, in the program's window $win.
click_on() {
    local point
    point=$(control_point "$@") || exit 1
    click_at "$win" $point
}

# Starts the program under test, $gauss, and waits for its window. Leading
# NAME=value arguments go into its environment, the rest are its arguments.
# Sets gauss_pid, win, and gauss_scale from QT_SCALE_FACTOR (a whole number).
launch_gauss() {
    local vars=() v
    while [ $# -gt 0 ] && [[ $1 =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
        vars+=("$1")
        shift
    done
    gauss_scale=1
    for v in "${vars[@]}"; do
        if [[ $v == QT_SCALE_FACTOR=* ]]; then gauss_scale=${v#*=}; fi
    done
    env "${vars[@]}" "$gauss" "$@" &
    gauss_pid=$!
    win=$(wait_window "Системы линейных уравнений") || exit 1
}

# Ends the program as a user does, by Выход, or by key $1 (such as alt+F4)
# when given, and fails unless it exits with 0 within 10 seconds; $2, when
# given, says in what state it was left.
quit_gauss() {
    local how=${1:-Выход}
    if [ $# -eq 0 ] || [ "$1" = Выход ]; then
        click_on BitBtn1
    else
        xdotool key "$how"
    fi
    wait_exit "$gauss_pid" 10
    gauss_pid=""
    [ "$exit_code" = "0" ] || fail "exit code $exit_code after $how${2:+ $2}"
}

# Types rows into Matr from its current cell by the keyboard, as a user does:
# a typed number opens the editor, Enter closes it, the arrows move on.
# Each argument is one row, its cells separated by blanks.
type_rows() {
    local row v
    for row in "$@"; do
        for v in $row; do
            xdotool type --delay 30 "$v"
            xdotool key Return Right
        done
        xdotool key Down
        for _ in $row; do xdotool key Left; done
    done
}

# Prints the colour of screen pixel (x, y) of screenshot $1 as rrggbb.
pixel() {
    convert "$1" -format "%[hex:p{$2,$3}]" info: | tr 'A-F' 'a-f' | cut -c1-6
}

# Prints the mean brightness (0..1) of a w x h area at (x, y) of screenshot $1.
brightness() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format "%[fx:mean]" info:
}

# Succeeds when the w x h area at (x, y) of screenshot $1 holds a pixel darker than white.
has_mark() {
    local min
    min=$(convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format "%[fx:minima]" info:)
    awk -v m="$min" 'BEGIN { exit !(m < 0.95) }'
}

# Waits up to $2 seconds for process $1, a child of this shell, to end and
# sets exit_code to its exit code, or to "running". Not for $(...): a
# subshell cannot wait for its parent's children.
wait_exit() {
    local pid=$1 limit=$2
    exit_code=running
    for _ in $(seq $((limit * 20))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            exit_code=$?
            return 0
        fi
        sleep 0.05
    done
}

# Reading texts back: xdotool cannot read a widget, but the program copies
# to the clipboard, which xclip reads. A marker put there first tells a copy
# that has arrived from one that has not.
clip_marker="<nothing copied>"

mark_clipboard() {
    # xclip serves the marker in the background until the program takes the clipboard over.
    printf '%s' "$clip_marker" | xclip -i -selection clipboard >/dev/null 2>&1
}

# Prints the clipboard's text once something other than the marker is there;
# prints the marker if nothing arrives within a few seconds.
read_clipboard() {
    local text=""
    for _ in $(seq 60); do
        text=$(timeout 2 xclip -o -selection clipboard 2>/dev/null || true)
        [ "$text" != "$clip_marker" ] && break
        sleep 0.05
    done
    printf '%s' "$text"
}
