#!/usr/bin/env bash
# Builds Zemlar in Release into build-release/ and prints the table of medians:
# start-up against a bare Qt window with the same widgets (offscreen, and on
# an X server where xvfb-run is installed), each page to the screen, to PDF
# and at 300 dpi, saving and opening a job, and loading the largest region.
# STARTUP_RUNS sets the start-up runs of each (50 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >/dev/null
. scripts/compiler-cache.sh
cmake -S . -B build-release "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
benches=(bench_startup startup_probe bare_probe bench_reports bench_covers bench_application bench_jobs
         bench_regionload bench_territorysearch)
cmake --build build-release -j"$(nproc)" --target "${benches[@]}" >/dev/null

bin=build-release/bin
runs="${STARTUP_RUNS:-50}"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
{
  QT_QPA_PLATFORM=offscreen "$bin/bench_startup" "$runs"
  if command -v xvfb-run >/dev/null 2>&1; then
    env -u QT_QPA_PLATFORM xvfb-run -a "$bin/bench_startup" "$runs"
  fi
  # Held on one core: on a virtual machine, handing pieces of a page to Qt's
  # helper threads on the other core made the same page's medians vary two-
  # to threefold from one run to the next (and slower, even at 300 dpi).
  pin=()
  if command -v taskset >/dev/null 2>&1; then pin=(taskset -c 0); fi
  for bench in bench_reports bench_covers bench_application bench_jobs bench_regionload \
               bench_territorysearch; do
    QT_QPA_PLATFORM=offscreen "${pin[@]}" "$bin/$bench"
  done
} 2>/dev/null >"$results"

cpu=$(lscpu | sed -n 's/^Model name: *//p' | head -1)
memory=$(free -g | awk '/^Mem:/ {print $2 " GiB"}')
system=$(. /etc/os-release && echo "$PRETTY_NAME")
qt=$(dpkg-query -W -f '${Version}' qt6-base-dev 2>/dev/null || echo unknown)
echo "Machine: ${cpu:-unknown CPU}, $(nproc) cores, ${memory}; ${system}; Qt ${qt}; $(date -u +%Y-%m-%d)"
echo
echo "| What | Median | Fastest | Slowest |"
echo "|---|---:|---:|---:|"
# Lines "<what> median <m> ms  (min <a>, max <b>, <n> runs)" become rows; the
# start-up ratio lines are rows of their own.
awk '
  / median / {
    split($0, parts, / median +/); what = parts[1]; sub(/ +$/, "", what)
    rest = parts[2]; split(rest, f, /[ ,()]+/)
    printf "| %s | %s ms | %s ms | %s ms |\n", what, f[1], f[4], f[6]
    next
  }
  / time [0-9.]+ +peak memory / {
    what = $0; sub(/ +time .*/, "", what)
    match($0, /time [0-9.]+/); t = substr($0, RSTART + 5, RLENGTH - 5)
    match($0, /peak memory [0-9.]+/); m = substr($0, RSTART + 12, RLENGTH - 12)
    printf "| **%s** | **time %s** | **memory %s** | |\n", what, t, m
  }
' "$results"
