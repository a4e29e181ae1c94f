#!/usr/bin/env bash
# The real program as the desktop sees it on a virtual X display: the window
# carries the menu entry's icon in all its sizes, pixel for pixel the PNGs
# that are installed, and a window class that matches the entry's
# StartupWMClass.
# Usage: xvfb_desktop.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.bash"
desktop=$(cd "$here/../../desktop" && pwd)

start_x
launch_gauss

# _NET_WM_ICON: width, height and that many ARGB pixels, for each size in turn.
icon_words=$(mktemp)
trap 'rm -f "$icon_words"; x_cleanup' EXIT
for _ in $(seq 100); do
    xprop -len 100000000 -id "$win" -notype 32c _NET_WM_ICON 2>/dev/null | sed 's/^[^=]*=//' | tr ',' '\n' | tr -d ' ' |
        grep -v '^$' >"$icon_words"
    [ -s "$icon_words" ] && break
    sleep 0.05
done
[ -s "$icon_words" ] || fail "the window has no icon"

sizes=$(awk '{ w[n++] = $1 } END { for (p = 0; p < n; p += 2 + w[p] * w[p + 1]) print w[p] "x" w[p + 1] }' "$icon_words" |
    sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 24x24 32x32 48x48 64x64 128x128 256x256 " ] || fail "the window's icon has the sizes $sizes"

# Prints the pixels of the s x s icon as ARGB numbers.
window_icon() {
    awk -v s="$1" '{ w[n++] = $1 }
        END { for (p = 0; p < n; p += 2 + w[p] * w[p + 1]) if (w[p] == s && w[p + 1] == s) {
                  for (k = 0; k < s * s; ++k) printf "%.0f\n", w[p + 2 + k]
                  exit } }' "$icon_words"
}
png_icon() {
    convert "$1" -depth 8 rgba:- | od -An -v -tu1 -w4 | awk '{ printf "%.0f\n", (($4 * 256 + $1) * 256 + $2) * 256 + $3 }'
}
# Succeeds when two lists of ARGB pixels show the same picture: the same
# alpha, and colours as close as a round trip through premultiplied alpha
# leaves them (nothing at all under alpha 0).
same_pixels() {
    paste "$1" "$2" | awk '
        function channel(v, i) { return int(v / 256 ^ i) % 256 }
        NF != 2 { bad = 1; exit }
        { a = channel($1, 3)
          if (a != channel($2, 3)) { bad = 1; exit }
          for (i = 0; i < 3 && a > 0; ++i) {
              d = channel($1, i) - channel($2, i)
              if (d < 0) d = -d
              if (d > 255 / a + 1) { bad = 1; exit } } }
        END { exit bad }'
}
for s in 16 32 256; do
    same_pixels <(window_icon "$s") <(png_icon "$desktop/icons/gauss-$s.png") ||
        fail "the window's ${s}x$s icon is not desktop/icons/gauss-$s.png"
done

# Desktops tie the window to the menu entry by its class.
class=$(xprop -id "$win" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"/\2/p')
wmclass=$(sed -n 's/^StartupWMClass=//p' "$desktop/gauss.desktop")
[ "$class" = "$wmclass" ] || fail "window class '$class', the entry expects '$wmclass'"
echo "desktop: passed"
