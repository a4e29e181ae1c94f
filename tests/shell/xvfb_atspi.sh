#!/usr/bin/env bash
# The real program as a screen reader sees it, through AT-SPI on a virtual X
# display: the window and every control by name and role, the hints as
# descriptions, the grids' cells and the result box's text, and both grids
# again after a new size and a new forward pass; the buttons added beside
# them, and «Ход решения» and «Справка» as windows of their own.
# Usage: xvfb_atspi.sh <path of gauss>
set -uo pipefail
gauss=$1
here=$(cd "$(dirname "$0")" && pwd)

# A session bus of its own, which the accessibility bus hangs off.
if [ -z "${GAUSS_ATSPI_SESSION:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session is missing (scripts/deps.sh installs it)" >&2; exit 1; }
    GAUSS_ATSPI_SESSION=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'Failed to set fd limit' >&2)
fi
source "$here/xsession.bash"

# Its folder differs between distributions and releases; the package knows it.
launcher=$(dpkg-query -L at-spi2-core 2>/dev/null | grep -m1 '/at-spi-bus-launcher$' || command -v at-spi-bus-launcher || true)
[ -n "$launcher" ] && [ -x "$launcher" ] || fail "at-spi2-core is not installed (scripts/deps.sh installs it)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (scripts/deps.sh installs it)"

start_x
"$launcher" --launch-immediately >/dev/null 2>&1 &
x_pids+=($!)

# Qt talks to screen readers only once one is listening; this stands for one.
launch_gauss QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8

# Prints what a screen reader finds in the program: one line per object,
# "role|name|description", a table followed by its size and rows of cells,
# a text box by its text.
dump() {
    /usr/bin/python3 - <<'EOF'
import pyatspi

def app_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app

def walk(node):
    role = node.getRoleName()
    print(f"{role}|{node.name}|{node.description}")
    if role == "table":
        table = node.queryTable()
        print(f"  {table.nRows}x{table.nColumns}")
        for r in range(table.nRows):
            print("  " + "|".join(table.getAccessibleAt(r, c).name for c in range(table.nColumns)))
        return
    if role == "text" and node.name == "Результат":
        text = node.queryText()
        print("  " + text.getText(0, -1).replace("\n", "/"))
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i))

app = app_named("gauss")
if app is not None:
    walk(app)
EOF
}

# Waits until the dump holds every line of $1 (a block of lines); fails with $2.
expect_lines() {
    local missing=""
    for _ in $(seq 40); do
        missing=$(printf '%s\n' "$1" | grep -Fxv -f <(dump 2>/dev/null))
        [ -z "$missing" ] && return 0
        sleep 0.25
    done
    fail "$2; not found:
$missing"
}

expect_lines "frame|Системы линейных уравнений|
table|Исходная матрица|Введите сюда нужную Вам матрицу, предварительно установив её размер
table|Треугольная матрица|Здесь вы видите треугольную матрицу
text|Количество переменных|Здесь Вы можете установить размер матрицы, подтвердив его кнопкой установить
text|Результат|Конечный результат
push button|Установить|нажмите эту кнопку, чтобы установить размер матрицы
push button|Выход|
push button|Прямой ход|
push button|Обратный ход|
panel|Метод Гаусса|
label|Количество переменных|
label|Исходная матрица|
label|Треугольная матрица|
label|Результат|" "the controls are not all there by name, role and hint"

# Types the rows of an n-unknown system into Matr, from its first cell.
type_system() {
    local n=$1 row v
    shift
    click_on Edit1
    xdotool key ctrl+a
    xdotool type --delay 30 "$n"
    click_on Button2               # Установить
    click_on Matr 1 0              # then back to (0, 0)
    xdotool key Left
    type_rows "$@"
}

type_system 3 "1 1 1 6" "1 2 2 11" "1 2 3 14"
click_on Button3                   # Прямой ход
click_on Button4                   # Обратный ход
expect_lines "  3x4
  1|1|1|6
  1|2|2|11
  1|2|3|14
  0|1|1|5
  0|0|1|3
  x3=3/x2=2/x1=1/" "the 3 x 3 system does not read back"

# Smaller: both tables shrink and tell the new cells.
type_system 1 "2 5"
click_on Button3                   # Прямой ход
expect_lines "  1x2
  2|5
  1|2.5" "the tables do not follow the new size"
dump | grep -Eq '^  (3x4|2x3)$' && fail "a table kept its old size"

# «Ход решения» is a window of its own to a screen reader, by its title.
xdotool key F7
expect_lines "frame|Ход решения|" "the steps window is not there as a window by its title"
# Escape closes it: it may lie over Выход.
xdotool key Escape
sleep 0.3

# The buttons for what the menus and keys offer, by name, their keys in their descriptions.
expect_lines "push button|Ход решения…|Каждый шаг прямого и обратного хода с матрицей после него (F7)
push button|Проверка…|Точное решение системы рядом с выведенными числами: сколько цифр верны (F8)
push button|Справка|Как работать с программой (F1)
push button|Открыть…|Открыть систему из текстового файла в исходную матрицу (Ctrl+O)
push button|Сохранить систему…|Сохранить исходную матрицу в текстовый файл (Ctrl+S)" \
    "the new buttons are not all there by name and hint"
# «Справка», opened by its button, is a window of its own too.
click_at "$win" 644 380
expect_lines "frame|Справка|" "the guide is not there as a window by its title"
xdotool key Escape
sleep 0.3

quit_gauss
echo "atspi: passed"
