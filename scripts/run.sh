#!/usr/bin/env bash
# Installs what is needed, builds the window and gauss-solve beside it, says
# where gauss-solve is, and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# gauss-solve brings its --check module with it.
cmake --build build --target gauss gauss-solve -j "$(nproc)"
root=$(pwd)
echo "Программа для командной строки: $root/build/cli/gauss-solve"
echo "Справка к ней: man -l $root/cli/gauss-solve.1"
exec ./build/app/gauss
