#!/usr/bin/env python3
"""The lab's engine against an implementation written here on its own:
Fraction for K-digit decimal rounding, struct for binary32, Python floats for
binary64. Random systems go through every arithmetic but x87, every choice of
the leading element and both orders; the engine's texts must be the same.

Usage: check_lab.py LAB_PRINT [cases]"""
import random
import struct
import subprocess
import sys
from decimal import Decimal
from fractions import Fraction


class Fail(Exception):
    def __init__(self, message):
        super().__init__(message)
        self.message = message


OVERFLOW = "Floating point overflow"
INVALID = "Invalid floating point operation"
ZERO_DIVIDE = "Floating point division by zero"


def conversion(text):
    return Fail("'%s' is not a valid floating point value" % text)


def parse(text, sep):
    """The exact value of a cell: the described real syntax or p/q."""
    p, n = 0, len(text)
    while p < n and text[p] == ' ':
        p += 1
    negative = False
    if p < n and text[p] in '+-':
        negative = text[p] == '-'
        p += 1
    start = p
    while p < n and text[p].isdigit() and text[p].isascii():
        p += 1
    integer = text[start:p]
    if p < n and text[p] == '/' and integer:
        q = p + 1
        while q < n and text[q] in '0123456789':
            q += 1
        denominator = text[p + 1:q]
        while q < n and text[q] == ' ':
            q += 1
        if q != n or not denominator or int(denominator) == 0:
            raise conversion(text)
        value = Fraction(int(integer), int(denominator))
        return -value if negative else value, negative
    fraction = ''
    mantissa = bool(integer)
    if p < n and text[p] == sep:
        mantissa = True
        p += 1
        start = p
        while p < n and text[p] in '0123456789':
            p += 1
        fraction = text[start:p]
    if not mantissa:
        raise conversion(text)
    exponent = 0
    if p < n and text[p] in 'Ee':
        p += 1
        eneg = False
        if p < n and text[p] in '+-':
            eneg = text[p] == '-'
            p += 1
        while p < n and text[p] in '0123456789' and exponent < 500:
            exponent = exponent * 10 + int(text[p])
            p += 1
        if eneg:
            exponent = -exponent
    while p < n and text[p] == ' ':
        p += 1
    if p != n:
        raise conversion(text)
    whole = int(integer + fraction) if integer + fraction else 0
    value = Fraction(whole) * Fraction(10) ** (exponent - len(fraction))
    return -value if negative else value, negative


def round_binary(value, precision, emin, emax):
    """value correctly rounded to a binary format, ties to even; None past its largest."""
    if value == 0:
        return 0.0
    sign = -1 if value < 0 else 1
    v = abs(value)
    e = v.numerator.bit_length() - v.denominator.bit_length()
    if Fraction(2) ** e > v:
        e -= 1
    while Fraction(2) ** (e + 1) <= v:
        e += 1
    # 2^e <= v < 2^(e + 1)
    quantum = max(e, emin) - (precision - 1)
    scaled = v / Fraction(2) ** quantum
    q, r = divmod(scaled.numerator, scaled.denominator)
    twice = 2 * r
    if twice > scaled.denominator or (twice == scaled.denominator and q % 2 == 1):
        q += 1
    result = Fraction(q) * Fraction(2) ** quantum
    largest = (Fraction(2) - Fraction(2) ** (1 - precision)) * Fraction(2) ** emax
    if result > largest:
        return None
    return sign * float(result)


class Binary:
    def __init__(self, single, sep):
        self.single, self.sep = single, sep

    def fmt(self, x):
        if x != x or x in (float('inf'), float('-inf')):
            raise Fail(OVERFLOW)
        if self.single:
            try:
                y = struct.unpack('f', struct.pack('f', x))[0]
            except OverflowError:
                raise Fail(OVERFLOW)
            # A value just past the largest float rounds to infinity without
            # raising: overflow all the same.
            if y in (float('inf'), float('-inf')):
                raise Fail(OVERFLOW)
            return y
        return x

    def read(self, text):
        value, negative = parse(text, self.sep)
        if value == 0:
            return -0.0 if negative else 0.0
        r = round_binary(value, 24, -126, 127) if self.single else round_binary(value, 53, -1022, 1023)
        if r is None:
            raise Fail(OVERFLOW)
        return r

    def zero(self):
        return 0.0

    def exact(self, x):
        return Fraction(x)

    def add(self, a, b):
        return self.fmt(a + b)

    def sub(self, a, b):
        return self.fmt(a - b)

    def mul(self, a, b):
        return self.fmt(a * b)

    def div(self, a, b):
        if b == 0:
            raise Fail(INVALID if a == 0 else ZERO_DIVIDE)
        return self.fmt(a / b)

    def text(self, x):
        if x == 0:
            return '0'
        negative = x < 0
        x = abs(x)
        if self.single:
            for p in range(1, 10):
                s = '%.*e' % (p - 1, x)
                if round_binary(Fraction(Decimal(s)), 24, -126, 127) == x:
                    break
        else:
            s = repr(x)
        d = Decimal(s).normalize()
        sign, digits, exponent = d.as_tuple()
        digits = ''.join(map(str, digits))
        return layout(negative, digits, len(digits) + exponent, self.sep)


class Dec:
    def __init__(self, k, chop, sep):
        self.k, self.chop, self.sep = k, chop, sep

    def round(self, value):
        if value == 0:
            return Fraction(0)
        sign = -1 if value < 0 else 1
        v = abs(value)
        e = len(str(v.numerator)) - len(str(v.denominator))
        while Fraction(10) ** e > v:
            e -= 1
        while Fraction(10) ** (e + 1) <= v:
            e += 1
        quantum = Fraction(10) ** (e - self.k + 1)
        scaled = v / quantum
        q, r = divmod(scaled.numerator, scaled.denominator)
        if not self.chop and 2 * r >= scaled.denominator:
            q += 1
        if q == 10 ** self.k:
            e += 1
        # 0.d x 10^(e + 1) past the exponent range overflows
        if e + 1 > 10 ** 9:
            raise Fail(OVERFLOW)
        return sign * q * quantum

    def read(self, text):
        return self.round(parse(text, self.sep)[0])

    def zero(self):
        return Fraction(0)

    def exact(self, x):
        return x

    def add(self, a, b):
        return self.round(a + b)

    def sub(self, a, b):
        return self.round(a - b)

    def mul(self, a, b):
        return self.round(a * b)

    def div(self, a, b):
        if b == 0:
            raise Fail(INVALID if a == 0 else ZERO_DIVIDE)
        return self.round(a / b)

    def text(self, x):
        if x == 0:
            return '0'
        v = abs(x)
        e = 0
        while Fraction(10) ** e > v:
            e -= 1
        while Fraction(10) ** e <= v:
            e += 1
        # 10^(e - 1) <= v < 10^e: K digits are v * 10^(K - e)
        digits = str(int(v * Fraction(10) ** (self.k - e)))
        return layout(x < 0, digits, e, self.sep)


def layout(negative, digits, e, sep):
    s = '-' if negative else ''
    if -3 <= e <= 15:
        if e <= 0:
            return s + '0' + sep + '0' * (-e) + digits
        if len(digits) <= e:
            return s + digits + '0' * (e - len(digits))
        return s + digits[:e] + sep + digits[e:]
    return s + digits[0] + (sep + digits[1:] if len(digits) > 1 else '') + 'E' + str(e - 1)


def singular(k):
    return "Шаг %d: ведущий элемент равен нулю — система вырождена" % k


def solve(cells, ar, pivot, order):
    """Returns (matrix texts or None, x texts or None, exchanges, failure or None)."""
    n = len(cells)
    state = {'matrix': None, 'x': None, 'ex': [], 'fail': None}
    columns = list(range(1, n + 1))
    try:
        A = [[None] * (n + 1) for _ in range(n)]
        for r in range(n):
            for c in range(n + 1):
                try:
                    A[r][c] = ar.read(cells[r][c])
                except Fail as f:
                    raise Fail((f.message, 0))
        scales = [max((abs(ar.exact(v)) for v in A[r][:n]), default=0) for r in range(n)]

        def step_fail(message, k):
            return Fail((message, k))

        def choose(k):  # k from 0
            if pivot == 'none':
                return
            p = q = k
            ex = lambda v: abs(ar.exact(v))
            found = False
            if pivot == 'first':
                for i in range(k, n):
                    if A[i][k] != 0:
                        p, found = i, True
                        break
            elif pivot == 'column':
                best = 0
                for i in range(k, n):
                    if ex(A[i][k]) > best:
                        best, p, found = ex(A[i][k]), i, True
            elif pivot == 'scaled':
                best = None
                for i in range(k, n):
                    if A[i][k] == 0 or scales[i] == 0:
                        continue
                    ratio = ex(A[i][k]) / scales[i]
                    if best is None or ratio > best:
                        best, p, found = ratio, i, True
            elif pivot == 'row':
                best = 0
                for j in range(k, n):
                    if ex(A[k][j]) > best:
                        best, q, found = ex(A[k][j]), j, True
            elif pivot == 'complete':
                best = 0
                for i in range(k, n):
                    for j in range(k, n):
                        if ex(A[i][j]) > best:
                            best, p, q, found = ex(A[i][j]), i, j, True
            if not found:
                raise step_fail(singular(k + 1), k + 1)
            if p != k:
                A[k], A[p] = A[p], A[k]
                scales[k], scales[p] = scales[p], scales[k]
            if q != k:
                for row in A:
                    row[k], row[q] = row[q], row[k]
                columns[k], columns[q] = columns[q], columns[k]
            if p != k or q != k:
                state['ex'].append('%d:%d:%d' % (k + 1, p + 1, q + 1))

        def multiplier(i, k):
            try:
                return ar.div(A[i][k], A[k][k])
            except Fail as f:
                raise step_fail(f.message, k + 1)

        def reduce(i, k, m, start):
            for c in range(start, n + 1):
                try:
                    A[i][c] = ar.sub(A[i][c], ar.mul(m, A[k][c]))
                except Fail as f:
                    raise step_fail(f.message, k + 1)

        x = [None] * n
        if order == 'program':
            if pivot == 'none':
                for i in range(1, n):
                    for k in range(i):
                        reduce(i, k, multiplier(i, k), 0)
            else:
                for k in range(n):
                    choose(k)
                    for i in range(k + 1, n):
                        reduce(i, k, multiplier(i, k), 0)
            for k in range(n):
                d = A[k][k]
                for c in range(n + 1):
                    try:
                        if d == 0:
                            raise Fail(INVALID if A[k][0] == 0 else ZERO_DIVIDE)
                        A[k][c] = ar.div(A[k][c], d)
                    except Fail as f:
                        raise step_fail(f.message, k + 1)
            state['matrix'] = [[ar.text(v) for v in row] for row in A]
            x = [A[i][n] for i in range(n)]
            for i in range(n - 2, -1, -1):
                for k in range(n - 1, i, -1):
                    try:
                        x[i] = ar.sub(x[i], ar.mul(A[i][k], x[k]))
                    except Fail as f:
                        raise step_fail(f.message, i + 1)
        else:
            for k in range(n - 1):
                choose(k)
                for i in range(k + 1, n):
                    m = multiplier(i, k)
                    A[i][k] = ar.zero()
                    reduce(i, k, m, k + 1)
            choose(n - 1)
            state['matrix'] = [[ar.text(v) for v in row] for row in A]
            for i in range(n - 1, -1, -1):
                try:
                    s = None
                    for j in range(i + 1, n):
                        p = ar.mul(A[i][j], x[j])
                        s = p if s is None else ar.add(s, p)
                    diff = A[i][n] if s is None else ar.sub(A[i][n], s)
                    x[i] = ar.div(diff, A[i][i])
                except Fail as f:
                    raise step_fail(f.message, i + 1)
        typed = [None] * n
        for c in range(n):
            typed[columns[c] - 1] = ar.text(x[c])
        state['x'] = typed
    except Fail as f:
        state['fail'] = f.message
    return state


CELLS = ['0', '1', '-1', '2', '3', '-7', '0.5', '0.003', '59.14', '-6.130', '46.78', '5.291', '1/3', '-2/7',
         '22/7', '1E300', '-1E-300', '1.5E200', '123456789', '0.1', '2.5E-3', '1E30', '-4E-40', '9.87654321',
         '1E38', '3.4E38', '.', '-.', '7e', '100', '  12.5 ', '1E-320']
ARITHMETICS = ['double', 'float', 'dec:1', 'dec:2', 'dec:3', 'dec:4', 'dec:4:chop', 'dec:5', 'dec:5:chop',
               'dec:9', 'dec:17', 'dec:18', 'dec:18:chop']
PIVOTS = ['none', 'first', 'column', 'scaled', 'row', 'complete']
ORDERS = ['program', 'textbook']


def arithmetic(name, sep):
    if name == 'double':
        return Binary(False, sep)
    if name == 'float':
        return Binary(True, sep)
    parts = name.split(':')
    return Dec(int(parts[1]), len(parts) == 3, sep)


def expected_lines(state):
    matrix = ' | '.join(' '.join(row) for row in state['matrix']) if state['matrix'] is not None else ''
    x = ' '.join(state['x']) if state['x'] is not None else ''
    failure = '%s @ %d' % state['fail'] if state['fail'] else ''
    return [matrix, x, ' '.join(state['ex']), failure]


def main():
    program = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    rng = random.Random(20270103)
    cases = []
    for _ in range(count):
        n = rng.choice([1, 2, 2, 3, 3, 4, 5])
        sep = rng.choice(['.', ','])
        pool = CELLS if rng.random() < 0.3 else CELLS[:24]
        cells = []
        for r in range(n):
            row = []
            for c in range(n + 1):
                if rng.random() < 0.6:
                    row.append(str(rng.randint(-20, 20)) + (('.' + str(rng.randint(0, 999))) if rng.random() < 0.4 else ''))
                else:
                    row.append(rng.choice(pool))
            cells.append([t.replace('.', sep) if '/' not in t else t for t in row])
        for name in rng.sample(ARITHMETICS, 3):
            for pivot in PIVOTS:
                for order in ORDERS:
                    cases.append((name, pivot, order, sep, cells))
    request = []
    for name, pivot, order, sep, cells in cases:
        request.append('%s %s %s %s %d' % (name, pivot, order, sep, len(cells)))
        for row in cells:
            request.append(' '.join(c.strip() if c.strip() else '_' for c in row))
    out = subprocess.run([program], input='\n'.join(request) + '\n', capture_output=True, text=True, check=True)
    lines = out.stdout.split('\n')
    bad = 0
    solved = failed = exchanged = 0
    for index, (name, pivot, order, sep, cells) in enumerate(cases):
        got = lines[4 * index:4 * index + 4]
        cleaned = [[c.strip() if c.strip() else '' for c in row] for row in cells]
        want = expected_lines(solve(cleaned, arithmetic(name, sep), pivot, order))
        solved += bool(want[1])
        failed += bool(want[3])
        exchanged += bool(want[2])
        if got != want:
            bad += 1
            if bad <= 10:
                print('MISMATCH %s %s %s sep=%s cells=%r' % (name, pivot, order, sep, cleaned))
                for g, w in zip(got, want):
                    if g != w:
                        print('  engine: %s\n  python: %s' % (g, w))
    print('%d cases (%d solved, %d failed, %d with exchanges), %d mismatches'
          % (len(cases), solved, failed, exchanged, bad))
    # A run that solves nothing or exchanges nothing would prove little.
    if solved < len(cases) // 4 or failed == 0 or exchanged < len(cases) // 10:
        print('too few cases of some kind')
        return 1
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
