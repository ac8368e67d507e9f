#!/usr/bin/env bash
# Configures and builds the checked build into build-asan/: everything with
# AddressSanitizer and UndefinedBehaviorSanitizer, built by clang with the
# coverage libFuzzer needs, and the fuzz targets (build-asan/bin/fuzz_*).
# Its tests run as usual: cd build-asan && ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$PWD")}"
  export CCACHE_NOHASHDIR=1
fi
cmake -S . -B build-asan "${launcher[@]}" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEMLAR_SANITIZE=ON -DZEMLAR_FUZZ=ON >/dev/null
cmake --build build-asan -j"$(nproc)" "$@"
