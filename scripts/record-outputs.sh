#!/usr/bin/env bash
# Records what gauss-solve prints for a fixed corpus in every mode, so that a
# change meant to move code and not behaviour can be compared byte for byte:
#   bash scripts/record-outputs.sh build/cli/gauss-solve before/
#   ... change the code, rebuild ...
#   bash scripts/record-outputs.sh build/cli/gauss-solve after/ && diff -r before after
# Each output file holds the standard output, then the standard error and the
# exit code. The corpus is the two regress systems, the test tree's system
# files and a few generated systems; the outputs stay out of the repository.
set -euo pipefail
solve=$(realpath "${1:?usage: record-outputs.sh GAUSS-SOLVE OUTDIR}")
out=${2:?usage: record-outputs.sh GAUSS-SOLVE OUTDIR}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out/inputs"
out=$(realpath "$out")

# Generated systems: fixed seeds, so the corpus is the same on every machine.
python3 - "$out/inputs" <<'PY'
import random, sys, os
d = sys.argv[1]
def write(name, rows):
    with open(os.path.join(d, name), "w") as f:
        for r in rows:
            f.write("\t".join(r) + "\n")
rng = random.Random(20270103)
for n in (3, 12, 25, 41):
    write(f"int{n}.txt", [[str(rng.randint(-99, 99)) for _ in range(n + 1)] for _ in range(n)])
    write(f"dec{n}.txt", [[f"{rng.uniform(-1e3, 1e3):.6g}" for _ in range(n + 1)] for _ in range(n)])
write("hilbert6.txt", [[repr(1 / (i + j + 1)) for j in range(6)] + ["1"] for i in range(6)])
write("zero_pivot.txt", [["0", "1", "1"], ["1", "1", "2"]])
write("singular.txt", [["1", "2", "3"], ["2", "4", "6"]])
write("inconsistent.txt", [["1", "2", "3"], ["2", "4", "7"]])
write("bad_cell.txt", [["1", "x", "3"], ["2", "4", "7"]])
write("overflow.txt", [["1E300", "1", "1"], ["1E-300", "1E300", "1"]])
# The file dialects the reader tells apart: encodings, marks, quotes, headers.
def raw(name, data):
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)
rows = [["0,003", "59,14", "59,17"], ["5,291", "-6,13", "46,78"]]
raw("semicolon_comma.csv", "\r\n".join(";".join(r) for r in rows).encode() + b"\r\n")
raw("quoted_comma.csv", "\n".join(",".join(f'"{c}"' for c in r) for r in rows).encode() + b"\n")
raw("plain_dot.csv", b"a,b,c\n0.003,59.14,59.17\n5.291,-6.13,46.78\n")
raw("utf8_bom.txt", b"\xef\xbb\xbf1 2 3\n4 5 6\n")
raw("utf16.txt", "1\t2\t3\r\n4\t5\t6\r\n".encode("utf-16"))
raw("cp1251_header.csv", "x1;x2;\xc1\n1;2;3\n4;5;6\n".encode("latin-1"))
raw("blank_lines.txt", b"\n1 2 3\n\n4 5 6\n\n")
raw("fraction.txt", b"1/3 1/4 1\n1/4 1/5 2\n")
PY
# The regress systems lie beside the checkout; REGRESS_DIR names them elsewhere.
regress=${REGRESS_DIR:-$root/../shared/regress}
if ! cp "$regress"/sys*.txt "$out/inputs/" 2>/dev/null; then
  echo "record-outputs: no regress systems in $regress (set REGRESS_DIR): recording without them" >&2
fi

modes=(
  "plain|"
  "triangular|--triangular"
  "only-triangular|--only-triangular"
  "values|--values"
  "pivot|--pivot --triangular"
  "steps-text|--steps"
  "steps-full|--steps=full"
  "steps-latex|--steps=latex"
  "steps-latex-full|--steps=latex-full"
  "steps-html|--steps=html"
  "check|--check"
  "check-latex|--check --steps=latex"
  "check-html|--check --steps=html"
  "lab-dec4|--arith=dec:4 --triangular"
  "lab-dec3-chop-column|--arith=dec:3:chop --pivot=column --steps"
  "lab-double-textbook|--arith=double --order=textbook --values"
  "lab-float-complete|--arith=float --pivot=complete --steps"
  "lab-dec18-scaled|--arith=dec:18 --pivot=scaled --order=textbook"
  "lab-x87-row|--pivot=row --triangular"
)
# Names relative to the inputs' folder, so that messages naming the file read
# the same wherever the record is made.
cd "$out/inputs"
for input in *; do
  base=${input%.*}.${input##*.}
  for mode in "${modes[@]}"; do
    name=${mode%%|*}
    # The full-matrix modes of the largest system alone would be a gigabyte.
    case "$base.$name" in sys120.steps-full|sys120.steps-latex-full) continue ;; esac
    read -r -a args <<<"${mode#*|}"
    for sep in . ,; do
      file="$out/$base.$name.sep$sep.out"
      set +e
      LC_ALL=C "$solve" "${args[@]}" --separator="$sep" "$input" >"$file" 2>"$file.err"
      code=$?
      set -e
      { printf '\n--- stderr ---\n'; cat "$file.err"; printf -- '--- exit %d ---\n' "$code"; } >>"$file"
      rm -f "$file.err"
    done
  done
done
(cd "$out" && find . -name '*.out' | sort | xargs sha256sum) >"$out/SHA256SUMS"
echo "recorded $(wc -l <"$out/SHA256SUMS") outputs in $out"
