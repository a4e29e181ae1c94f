#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds from
# its seed corpus, after replaying the saved regression inputs. Fails on any
# finding; the crashing inputs are kept in build-fuzz/findings/<target>/.
# Usage: scripts/fuzz.sh [seconds-per-target, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-5}"
targets=(fuzz_text_to_integer fuzz_text_to_real fuzz_real_to_text fuzz_commands fuzz_system_reader fuzz_steps_text
  fuzz_steps_document fuzz_paste_plan fuzz_exact_decimal fuzz_exact_bound fuzz_file_cells fuzz_accuracy fuzz_outside_text
  fuzz_options fuzz_lab fuzz_lab_steps fuzz_print_tables fuzz_exact_fraction)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGAUSS_FUZZ=ON \
  -DGAUSS_BUILD_UI=OFF -DGAUSS_BUILD_TESTS=OFF -DGAUSS_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"

# The committed corpus must not grow: each run works on a copy.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

status=0
for target in "${targets[@]}"; do
  binary="build-fuzz/fuzz/$target"
  findings="build-fuzz/findings/$target"
  mkdir -p "$scratch/$target" "$findings"
  cp fuzz/corpus/"$target"/* "$scratch/$target/"

  regressions=(fuzz/regressions/"$target"/*)
  if [ -e "${regressions[0]}" ]; then
    echo "== $target: replaying ${#regressions[@]} regression input(s)"
    if ! "$binary" "${regressions[@]}" >"$findings/regressions.log" 2>&1; then
      echo "!! $target: a regression input fails; see $findings/regressions.log"
      tail -n 30 "$findings/regressions.log"
      status=1
      continue
    fi
  fi

  echo "== $target: ${seconds}s"
  if ! "$binary" "$scratch/$target" -max_total_time="$seconds" -max_len=8192 -timeout=30 \
      -artifact_prefix="$findings/" -print_final_stats=1 >"$findings/run.log" 2>&1; then
    echo "!! $target: finding; inputs in $findings/, log in $findings/run.log"
    tail -n 40 "$findings/run.log"
    status=1
    continue
  fi
  grep -E '^stat::number_of_executed_units' "$findings/run.log" | sed "s/^/   /" || true
done
exit "$status"
