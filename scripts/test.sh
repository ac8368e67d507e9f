#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds with warnings as
# errors, and runs every check (headless):
#   1. the test suite (the crash test among it),
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. each fuzz target for a short while (FUZZ_SECONDS, 60 by default).
# TEST_SANITIZED=0 or FUZZ_SECONDS=0 leave out 2 or 3.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
# The printing test needs a CUPS queue that writes PDF files; it is started here.
if [ -x scripts/start-cups.sh ]; then
  bash scripts/start-cups.sh
fi
stage() { echo "=== $1 ($(date -u +%H:%M:%S))"; }

stage "format check"
bash scripts/format-check.sh
# Warnings fail the build here, as they do in CI.
export ZEMLAR_WERROR=ON
stage "build"
bash scripts/build.sh
stage "tests"
(cd build && ctest --output-on-failure -j"$(nproc)")

if [ "${TEST_SANITIZED:-1}" != 0 ] || [ "${FUZZ_SECONDS:-60}" != 0 ]; then
  stage "sanitizer build"
  bash scripts/build-checked.sh
fi
if [ "${TEST_SANITIZED:-1}" != 0 ]; then
  stage "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  (cd build-asan && ctest --output-on-failure -j"$(nproc)")
fi
if [ "${FUZZ_SECONDS:-60}" != 0 ]; then
  stage "fuzzing, ${FUZZ_SECONDS:-60} s each"
  bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
fi
stage "done"
