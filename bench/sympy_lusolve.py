#!/usr/bin/env python3
"""SymPy's Matrix.LUsolve against the exact check, on the same system.

The system is BM_ExactSolve's: random texts of 15 significant digits
("-4.17022004702574E-2", exponents -5 to 5) from the same generator, so the
rationals are the very ones bench_exact solves. SymPy gets them as exact
Rationals; ours is timed as a whole `gauss-solve --check` run on a file
holding the texts (start-up, the floating-point passes and printing
included, so the ratio is, if anything, too small). The script also checks
that both give the same fractions.

    python3 bench/sympy_lusolve.py [--n 40] [--gauss-solve build/cli/gauss-solve]

Goal: SymPy at least 50 times slower at n = 40.
"""
import argparse
import fractions
import os
import subprocess
import sys
import tempfile
import time

import sympy

MASK = (1 << 64) - 1


def system_texts(n):
    state = (0x9E3779B97F4A7C15 + n) & MASK

    def nxt():
        nonlocal state
        state = (state * 6364136223846793005 + 1442695040888963407) & MASK
        return state >> 17

    cells = []
    for _ in range(n * (n + 1)):
        digits = str(100000000000000 + nxt() % 900000000000000)
        sign = "-" if nxt() & 1 else ""
        text = sign + digits[0] + "." + digits[1:]
        text += "E" + str(nxt() % 11 - 5)
        cells.append(text)
    return [cells[r * (n + 1):(r + 1) * (n + 1)] for r in range(n)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--n", type=int, default=40)
    parser.add_argument("--gauss-solve", default=os.path.join(os.path.dirname(__file__), "..", "build", "cli", "gauss-solve"))
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()

    rows = system_texts(args.n)
    exact = [[fractions.Fraction(t) for t in row] for row in rows]
    a = sympy.Matrix([[sympy.Rational(v.numerator, v.denominator) for v in row[:-1]] for row in exact])
    b = sympy.Matrix([sympy.Rational(row[-1].numerator, row[-1].denominator) for row in exact])

    start = time.perf_counter()
    x = a.LUsolve(b)
    sympy_seconds = time.perf_counter() - start

    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        for row in rows:
            f.write(" ".join(row) + "\n")
        path = f.name
    try:
        ours = []
        out = ""
        for _ in range(args.repeat):
            start = time.perf_counter()
            run = subprocess.run([args.gauss_solve, "--check", "--separator=.", path], capture_output=True, text=True)
            ours.append(time.perf_counter() - start)
            out = run.stdout
    finally:
        os.unlink(path)

    fractions_ours = {}
    for line in out.splitlines():
        # The check's exact unknowns come first, "x1=4/3<TAB>верных цифр: ...";
        # from the residual on, lines of the same shape are the pivoting pass's.
        if line.startswith("Невязка"):
            break
        if line.startswith("x") and "\t" in line:
            name, value = line.split("\t")[0].split("=", 1)
            fractions_ours[int(name[1:])] = fractions.Fraction(value)
    same = len(fractions_ours) == args.n and all(
        fractions_ours[i + 1] == fractions.Fraction(int(x[i].p), int(x[i].q)) for i in range(args.n))

    best = min(ours)
    print(f"n = {args.n}")
    print(f"SymPy Matrix.LUsolve: {sympy_seconds:.3f} s")
    print(f"gauss-solve --check (best of {args.repeat}, whole process): {best * 1000:.1f} ms")
    print(f"ratio: {sympy_seconds / best:.0f} x")
    print("same fractions:", "yes" if same else "NO")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
