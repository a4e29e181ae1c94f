#!/usr/bin/env python3
"""gauss-solve --check against an independent computation in Python.

Random systems up to n = 30 (integers, decimals with either separator,
exponents): the exact fractions are multiplied back (A·x = b with Python's
Fraction), and every digit count, absolute error and residual is computed
again here with Python's own arithmetic (Fraction, and the decimal module for
rounding to k significant digits) from the printed texts. Random singular
systems: the general solution's lines against a reduced row echelon form
worked out here in fractions, and the contradicting equation against the
ranks of the leading rows.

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


if __name__ == "__main__":
    main()
    singular(sys.argv[1])
