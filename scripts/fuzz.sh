#!/usr/bin/env bash
# Runs the fuzz targets of the checked build (scripts/build-checked.sh), each
# for the given number of seconds, one after the other:
#
#   bash scripts/fuzz.sh SECONDS [settings|linefile|jobapply|logopicture ...]
#
# Each target starts from its seeds (fuzz/seeds/ and the files the tests use)
# and the corpus it grew in earlier runs (build-asan/fuzz/corpus/). Prints one
# line per target: executions, seconds, crashes. An input that crashes, trips
# a sanitizer or breaks a checked property is kept in build-asan/fuzz/crashes/
# and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: fuzz.sh SECONDS [TARGET...]}"
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings linefile jobapply logopicture)

root="$PWD"
work="$root/build-asan/fuzz"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
# The sanitizers' settings and leak suppressions are built into the targets.

# The seeds of a target: its own and the fixture files of the tests.
seeds() {
  case "$1" in
    settings) echo fuzz/seeds/settings ;;
    linefile) echo fuzz/seeds/linefile fuzz/seeds/settings data/duvod data/ku data/obce tests/job/fixtures ;;
    jobapply) echo tests/job/fixtures ;;
    logopicture) echo fuzz/seeds/logopicture packaging/icons ;;
  esac
}

failed=0
for target in "${targets[@]}"; do
  binary="$root/build-asan/bin/fuzz_$target"
  [ -x "$binary" ] || { echo "fuzz_$target is not built: bash scripts/build-checked.sh" >&2; exit 2; }
  mkdir -p "$work/corpus/$target" "$work/crashes" "$work/logs"
  # Only the seed files themselves: libFuzzer reads folders one level deep.
  seedcopy="$work/seeds/$target"
  rm -rf "$seedcopy" && mkdir -p "$seedcopy"
  for folder in $(seeds "$target"); do
    find "$folder" -maxdepth 1 -type f ! -name '*.sh' ! -name '*.svg' -exec cp {} "$seedcopy/" \;
  done
  log="$work/logs/$target.log"
  status=0
  # A fixed seed (FUZZ_SEED, 1 by default) makes a short run repeat what an
  # earlier one tried; FUZZ_SEED=0 lets libFuzzer pick a new one each time.
  "$binary" "$work/corpus/$target" "$seedcopy" -max_total_time="$seconds" -timeout=60 \
    -seed="${FUZZ_SEED:-1}" \
    -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$work/crashes/$target-" \
    >"$log" 2>&1 || status=$?
  runs=$(grep -o "stat::number_of_executed_units: *[0-9]*" "$log" | tail -1 | grep -o "[0-9]*$" || echo "?")
  elapsed=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || echo "?")
  crashes=$([ "$status" -eq 0 ] && echo 0 || echo 1)
  echo "fuzz_$target: $runs executions in $elapsed s, crashes: $crashes"
  if [ "$status" -ne 0 ]; then
    failed=1
    grep -E -A30 'ERROR|PROPERTY FAILED|runtime error' "$log" | head -60 >&2 || tail -40 "$log" >&2
  fi
done
exit "$failed"
