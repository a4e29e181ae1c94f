#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test twice: once in the
# normal build and once under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

jobs=$(nproc)

# Warnings are errors in every build here, so that none creeps in.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAUSS_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAUSS_SANITIZE=ON -DGAUSS_BUILD_BENCH=OFF -DGAUSS_WERROR=ON
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# A few seconds of each fuzzer from its seed corpus, after its saved regressions.
# fuzz.sh configures build-fuzz again and keeps the cached GAUSS_WERROR.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGAUSS_FUZZ=ON \
  -DGAUSS_BUILD_UI=OFF -DGAUSS_BUILD_TESTS=OFF -DGAUSS_BUILD_BENCH=OFF -DGAUSS_WERROR=ON >/dev/null
bash scripts/fuzz.sh 5
