#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format (.clang-format at the
# root) makes of it; `cmake --build build --target format` fixes them.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
  'fuzz/*.cpp' 'fuzz/*.h' | xargs -0 clang-format --dry-run -Werror
