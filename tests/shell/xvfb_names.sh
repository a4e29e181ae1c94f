#!/usr/bin/env bash
# A file name that would act instead of showing, in the real program on a
# virtual X display: a line break, a right-to-left override and ESC. Opened
# at start, the file gives the error box, which names it with those written
# out; the box's text is read back by Ctrl+C and the screenshot kept. A
# system of such a name with dot decimals, opened with a comma locale, gives
# the note above the grid: a screenshot of it is kept for a look.
# Usage: xvfb_names.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"
shot=${GAUSS_NAMES_SHOT:-$(shot_path gauss-names.png)}

command -v xclip >/dev/null || fail "xclip is not installed (scripts/deps.sh installs it)"
dir=$(mktemp -d)
trap 'rm -rf "$dir"; x_cleanup' EXIT

# "a", a line break, "Файл открыт.", U+202E, "txt.", ESC "[2J": no text file (a NUL byte).
name=$(printf 'a\n\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb \xd0\xbe\xd1\x82\xd0\xba\xd1\x80\xd1\x8b\xd1\x82.\xe2\x80\xaetxt.\x1b[2J')
printf '1\0' >"$dir/$name"

start_x
LC_ALL=C.UTF-8 LANG=C.UTF-8 launch_gauss "$dir/$name"
box=$(wait_window "gauss") || exit 1
sleep 0.3
import -window root "$shot"
mark_clipboard
xdotool key ctrl+c
got=$(read_clipboard)
# The copy holds the caption, the text and the buttons between lines of dashes.
expect "the error box's text" "$(printf '%s\n' "$got" | sed -n 4p)" \
    'Файл «a\x0AФайл открыт.\u202Etxt.\x1B[2J» не открыт: это не текстовый файл: в строке 1 управляющий байт 0x00 со смещением 1.'
xdotool key Return
sleep 0.3
xdotool search --onlyvisible --name '^gauss$' >/dev/null && fail "the error box stayed after OK"
quit_gauss

# The note is a hint window; its text is for the eye, in the screenshot.
note_up() {
    local id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && return 0
    done
    return 1
}
printf '1.5 2\n' >"$dir/$name.csv"
LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 launch_gauss "$dir/$name.csv"
for _ in $(seq 40); do note_up && break; sleep 0.05; done
note_up || fail "no note on the decimal mark"
no_error_box "after opening the system"
import -window root "$shot.note.png"
quit_gauss
echo "names: passed, screenshots in $shot*"
