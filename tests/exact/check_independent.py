#!/usr/bin/env python3
"""gauss-solve --check against an independent computation in Python.

Random systems up to n = 30 (integers, decimals with either separator,
exponents): the exact fractions are multiplied back (A·x = b with Python's
Fraction), and every digit count, absolute error and residual is computed
again here with Python's own arithmetic (Fraction, and the decimal module for
rounding to k significant digits) from the printed texts. Random singular
systems: the general solution's lines against a reduced row echelon form
worked out here in fractions, and the contradicting equation against the
ranks of the leading rows. Random systems with fractions p/q among the cells,
checked with a lab choice (binary64 in the textbook's order, without and with
partial pivoting): the exact answer of the fractions as typed, and the chosen
run's unknowns against an elimination in Python's floats written here, their
correct digits of 17 and errors computed again.

    python3 check_independent.py path/to/gauss-solve
"""
import decimal
import fractions
import random
import subprocess
import sys

decimal.getcontext().prec = 400


def cell_text(rng, separator):
    kind = rng.randrange(3)
    if kind == 0:
        return str(rng.randint(-20, 20))
    digits = str(rng.randrange(10 ** 14, 10 ** 15))
    sign = "-" if rng.random() < 0.5 else ""
    point = rng.randrange(1, 15)
    text = sign + digits[:point] + separator + digits[point:]
    if kind == 2:
        text += rng.choice("Ee") + str(rng.randint(-6, 6))
    return text


def value(text, separator):
    return fractions.Fraction(text.replace(separator, "."))


def rounded(q, k):
    """q rounded to k significant digits, halves away from zero, as a Decimal."""
    if q == 0:
        return decimal.Decimal(0)
    d = decimal.Decimal(q.numerator) / decimal.Decimal(q.denominator)
    exponent = d.adjusted()  # d = m.ddd × 10^exponent
    quantum = decimal.Decimal(1).scaleb(exponent - k + 1)
    r = d.quantize(quantum, rounding=decimal.ROUND_HALF_UP)
    return r


def digits(printed, exact):
    for k in range(15, 0, -1):
        a, b = rounded(printed, k), rounded(exact, k)
        # Carry past a power of ten: 9.99 -> 10.0 has one digit more at the same quantum.
        if a.normalize() == b.normalize():
            return k
    return 0


def three(q):
    r = rounded(q, 3)
    return r.normalize()


def main():
    solve = sys.argv[1]
    rng = random.Random(2024)
    checked = 0
    short = 0  # unknowns with fewer than 15 correct digits
    for trial in range(60):
        n = rng.choice([1, 2, 3, 5, 8, 13, 21, 30])
        separator = rng.choice(".,")
        rows = [[cell_text(rng, separator) for _ in range(n + 1)] for _ in range(n)]
        text = "".join(" ".join(row) + "\n" for row in rows)
        run = subprocess.run([solve, "--check", "--separator=" + separator], input=text, capture_output=True,
                             text=True, env={"LC_ALL": "C.UTF-8"})
        lines = run.stdout.splitlines()
        printed = {}
        exact = {}
        reported = {}
        residual = None
        for line in lines:
            # After the exact lines: conditioning and the pivoting pass.
            if line.startswith("Число обусловленности") or line == "С выбором главного элемента:":
                break
            if line.startswith("x") and "\t" in line:
                head, count, error = line.split("\t")
                name, frac = head.split("=")
                exact[int(name[1:])] = fractions.Fraction(frac)
                reported[int(name[1:])] = (int(count.split(": ")[1].split(" ")[0]), error.split(": ")[1])
            elif line.startswith("x") and "=" in line and not exact:
                name, v = line.split("=")
                printed[int(name[1:])] = value(v, separator)
            elif line.startswith("Невязка"):
                residual = line.split(": ")[1]
        a = [[value(t, separator) for t in row] for row in rows]
        if run.returncode != 0 or len(exact) != n:
            # Singular or a failed pass: no exact lines to check.
            continue
        for i in range(n):
            lhs = sum(a[i][j] * exact[j + 1] for j in range(n))
            assert lhs == a[i][n], f"trial {trial}: A·x != b in row {i + 1}"
        for i in range(1, n + 1):
            k, err = reported[i]
            want = digits(printed[i], exact[i])
            short += k < 15
            assert k == want, f"trial {trial}: x{i} printed {printed[i]} exact {exact[i]}: {k} digits, expected {want}"
            got = decimal.Decimal(err.replace(separator, ".")) if err != "0" else decimal.Decimal(0)
            assert got.normalize() == three(abs(printed[i] - exact[i])), f"trial {trial}: x{i} error {err}"
        worst = max(abs(a[i][n] - sum(a[i][j] * printed[j + 1] for j in range(n))) for i in range(n))
        got = decimal.Decimal(residual.replace(separator, ".")) if residual != "0" else decimal.Decimal(0)
        assert got.normalize() == three(worst), f"trial {trial}: residual {residual}"
        checked += 1
    assert checked >= 40, f"only {checked} systems checked"
    assert short >= 20, f"only {short} unknowns with fewer than 15 correct digits: too few to test the count"
    print(f"{checked} systems checked, {short} unknowns with fewer than 15 correct digits")


def decimal_text(q, separator):
    """A fraction whose denominator divides a power of ten, as a plain decimal."""
    text = "{:f}".format(decimal.Decimal(q.numerator) / decimal.Decimal(q.denominator))
    return text.replace(".", separator)


def rref(m):
    """The reduced row echelon form of m (rows of Fractions) and its pivot columns."""
    m = [row[:] for row in m]
    pivots = []
    for c in range(len(m[0])):
        r = len(pivots)
        p = next((i for i in range(r, len(m)) if m[i][c] != 0), None)
        if p is None:
            continue
        m[r], m[p] = m[p], m[r]
        m[r] = [v / m[r][c] for v in m[r]]
        for i in range(len(m)):
            if i != r and m[i][c] != 0:
                f = m[i][c]
                m[i] = [a - f * b for a, b in zip(m[i], m[r])]
        pivots.append(c)
    return m, pivots


def rank(m):
    return len(rref(m)[1]) if m else 0


def fraction_text(q):
    return str(q.numerator) if q.denominator == 1 else f"{q.numerator}/{q.denominator}"


def general_lines(a, n):
    m, pivots = rref(a)
    free = [c for c in range(n) if c not in pivots]
    lines = []
    for i in range(n):
        if i in free:
            constant, terms = fractions.Fraction(0), {free.index(i) + 1: fractions.Fraction(1)}
        else:
            row = m[pivots.index(i)]
            constant = row[n]
            terms = {j + 1: -row[c] for j, c in enumerate(free)}
        text = "".join(("-" if c < 0 else "+") + ("" if abs(c) == 1 else fraction_text(abs(c)) + "*") + f"t{j}"
                       for j, c in sorted(terms.items()) if c != 0)
        if constant != 0 or not text:
            text = fraction_text(constant) + text
        lines.append(f"x{i + 1}=" + text.removeprefix("+"))
    return lines


def singular(solve):
    rng = random.Random(2025)
    seen = {"many": 0, "none": 0}
    for trial in range(60):
        n = rng.randint(1, 9)
        separator = rng.choice(".,")
        basis = rng.randrange(n)
        rows = [[value(cell_text(rng, separator), separator) for _ in range(n + 1)] for _ in range(basis)]
        for _ in range(n - basis):
            factors = [rng.randint(-2, 2) for _ in range(basis)]
            rows.append([sum((f * row[c] for f, row in zip(factors, rows)), fractions.Fraction(0)) for c in range(n + 1)])
        consistent = rank([row[:n] for row in rows]) == rank(rows) and rng.random() < 0.5
        if not consistent:
            rows[rng.randrange(basis, n)][n] += rng.randint(1, 5)
        rng.shuffle(rows)
        text = "".join(" ".join(decimal_text(v, separator) for v in row) + "\n" for row in rows)
        run = subprocess.run([solve, "--check", "--separator=" + separator], input=text, capture_output=True,
                             text=True, env={"LC_ALL": "C.UTF-8"})
        lines = run.stdout.splitlines()
        at = next(i for i, line in enumerate(lines) if line.startswith("Система вырождена"))
        after = lines[at + 1:]
        # The lines on conditioning and the pivoting pass follow.
        ends = ("Число обусловленности", "Матрица вырождена", "Рост элементов", "С выбором главного элемента")
        after = after[:next((i for i, line in enumerate(after) if line.startswith(ends)), len(after))]
        a = [row[:n] for row in rows]
        if rank(a) == rank(rows):
            seen["many"] += 1
            assert after == general_lines(rows, n), f"trial {trial}: {after} for {text!r}"
        else:
            seen["none"] += 1
            k = next(k for k in range(1, n + 1) if rank(a[:k]) < rank(rows[:k]))
            if all(v == 0 for v in a[k - 1]):
                want = f"В уравнении {k} все коэффициенты равны нулю, а правая часть нет"
            elif k == 2:
                want = "Уравнение 2 противоречит уравнению 1"
            else:
                want = f"Уравнение {k} противоречит уравнениям 1–{k - 1}"
            assert after == [want], f"trial {trial}: {after} for {text!r}"
    assert min(seen.values()) >= 15, f"too few of one kind: {seen}"
    print(f"singular systems: {seen}")


def lab_cell(rng, separator):
    kind = rng.randrange(3)
    if kind == 0:
        return f"{rng.randint(-30, 30)}/{rng.randint(1, 40)}"
    if kind == 1:
        return str(rng.randint(-20, 20))
    return cell_text(rng, separator)


def lab_value(text, separator):
    if "/" in text:
        p, q = text.split("/")
        return fractions.Fraction(int(p), int(q))
    return value(text, separator)


def textbook_double(a, pivoting):
    """Elimination in binary64, column by column, and back substitution; None when a pivot is zero."""
    n = len(a)
    a = [[float(v) for v in row] for row in a]
    for k in range(n - 1):
        if pivoting:
            p = max(range(k, n), key=lambda i: (abs(a[i][k]), -i))
            a[k], a[p] = a[p], a[k]
        if a[k][k] == 0:
            return None
        for i in range(k + 1, n):
            m = a[i][k] / a[k][k]
            a[i][k] = 0.0
            for j in range(k + 1, n + 1):
                a[i][j] = a[i][j] - m * a[k][j]
    if a[n - 1][n - 1] == 0:
        return None
    x = [0.0] * n
    for i in range(n - 1, -1, -1):
        total = 0.0
        for j in range(i + 1, n):
            total = total + a[i][j] * x[j]
        x[i] = (a[i][n] - total) / a[i][i]
    return x


def lab_digits(printed, exact, most):
    for k in range(most, 0, -1):
        if rounded(printed, k).normalize() == rounded(exact, k).normalize():
            return k
    return 0


def lab(solve):
    rng = random.Random(2026)
    checked = short = 0
    for trial in range(60):
        n = rng.randint(1, 7)
        separator = rng.choice(".,")
        pivoting = rng.random() < 0.5
        rows = [[lab_cell(rng, separator) for _ in range(n + 1)] for _ in range(n)]
        rows[0][n] = str(rng.randint(1, 9))  # a first row with an integer is no header
        text = "".join(" ".join(row) + "\n" for row in rows)
        args = [solve, "--check", "--separator=" + separator, "--arith=double", "--order=textbook"]
        if pivoting:
            args.append("--pivot=column")
        run = subprocess.run(args, input=text, capture_output=True, text=True, env={"LC_ALL": "C.UTF-8"})
        a = [[lab_value(t, separator) for t in row] for row in rows]
        if rank([row[:n] for row in a]) < n:
            continue
        lines = run.stdout.splitlines()
        at = lines.index("Выбранный ход: арифметика: double, выбор ведущего: " + ("column" if pivoting else "none") +
                         ", порядок: textbook")
        # The run's own unknowns, a blank line, then the check; a failed run prints none.
        check = lines[lines.index("") + 1:at] if "" in lines[:at] else lines[:at]
        unread = "Программа сама дробей p/q не читает: её собственный результат не проверен"
        fractions_typed = any("/" in t for row in rows for t in row)
        assert (unread in check) == fractions_typed, f"trial {trial}: {run.stdout}"
        x = [fractions.Fraction(next(line for line in check if line.startswith(f"x{i + 1}=")).split("=")[1]
                                .split("\t")[0]) for i in range(n)]
        want = textbook_double(a, pivoting)
        after = lines[at + 1:]
        if want is None:
            assert run.returncode == 1 and len(after) == 1, f"trial {trial}: {run.stdout}"
            continue
        for i in range(n):
            assert sum(a[i][j] * x[j] for j in range(n)) == a[i][n], f"trial {trial}: A·x != b in row {i + 1}"
        assert len(after) == n + 1 and after[n].startswith("Рост элементов в выбранном ходе: "), run.stdout
        for i in range(n):
            head, count, error = after[i].split("\t")
            name, shown = head.split("=")
            assert name == f"x{i + 1}"
            assert float(shown.replace(separator, ".")) == want[i], f"trial {trial}: x{i + 1} {shown} != {want[i]!r}"
            got = int(count.split(": ")[1].split(" ")[0])
            expected = lab_digits(value(shown, separator), x[i], 17)
            assert count == f"верных цифр: {expected} из 17", f"trial {trial}: x{i + 1} {shown} {x[i]}: {count}"
            short += got < 17
            err = error.split(": ")[1]
            got_err = decimal.Decimal(err.replace(separator, ".")) if err != "0" else decimal.Decimal(0)
            assert got_err.normalize() == three(abs(value(shown, separator) - x[i])), f"trial {trial}: {error}"
        checked += 1
    assert checked >= 30, f"only {checked} lab systems checked"
    assert short >= 10, f"only {short} unknowns of the lab's runs with fewer than 17 correct digits"
    print(f"lab: {checked} systems checked, {short} unknowns with fewer than 17 correct digits")


if __name__ == "__main__":
    main()
    singular(sys.argv[1])
    lab(sys.argv[1])
