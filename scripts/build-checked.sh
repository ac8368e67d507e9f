#!/usr/bin/env bash
# Configures and builds the checked build into build-asan/: everything with
# AddressSanitizer and UndefinedBehaviorSanitizer, built by clang with the
# coverage libFuzzer needs, and the fuzz targets (build-asan/bin/fuzz_*).
# Its tests run as usual: cd build-asan && ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/compiler-cache.sh
cmake -S . -B build-asan -DZEMLAR_WERROR="${ZEMLAR_WERROR:-OFF}" "${launcher[@]}" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEMLAR_SANITIZE=ON -DZEMLAR_FUZZ=ON >/dev/null
cmake --build build-asan -j"$(nproc)" "$@"
