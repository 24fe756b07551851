#!/usr/bin/env bash
# The benchmarks: Google Benchmark figures of the letter code, then the application against
# Chromium on the same page under Xvfb + openbox. Figures land in <build>/bench/results-<time>/.
#
#   bench/run.sh <build dir> [runs] [seconds]     (make bench runs it on the default build)
#   BENCH_CPUS=1 bench/run.sh ...                  every process of the run on the CPUs listed
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:?usage: bench/run.sh <build dir> [runs] [seconds]}" && pwd)
runs=${2:-5}
seconds=${3:-30}
results=$build/bench/results-$(date -u +%Y%m%dT%H%M%SZ)
mkdir -p "$results"

[[ -x $build/bin/amber-lantern ]] || { echo "no $build/bin/amber-lantern: build the application first"; exit 1; }

echo "== machine"
{
    echo "date: $(date -u +%FT%TZ)"
    echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //') x $(nproc)"
    echo "memory: $(grep MemTotal /proc/meminfo | awk '{print $2 / 1024 " MB"}')"
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "cpus: ${BENCH_CPUS:-all}"
    echo "webkit: $(dpkg-query -W -f='${Version}' libwebkit2gtk-4.1-0 2>/dev/null)"
    echo "chromium: $(dpkg-query -W -f='${Version}' chromium 2>/dev/null)"
} | tee "$results/machine.txt"

echo "== letter code (Google Benchmark)"
micro=$build/bench/micro
[[ -f $micro/CMakeCache.txt ]] || cmake -S "$here/micro" -B "$micro" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$micro" -j "${JOBS:-2}" >/dev/null
nice -n 19 "$micro/letter_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/letter_bench.json" --benchmark_out_format=json | tee "$results/letter_bench.txt"
# The guard: reading the longest code a valid letter can have stays far below a millisecond.
node -e '
  const r = require(process.argv[1]);
  const m = r.benchmarks.find(b => b.name === "fromCode/largest_valid_letter_median");
  const us = m.cpu_time / (m.time_unit === "ns" ? 1000 : 1);
  console.log(`fromCode of the largest valid letter: ${us.toFixed(1)} us CPU (guard: under 1000 us)`);
  process.exit(us < 1000 ? 0 : 1);
' "$results/letter_bench.json"

echo "== application against Chromium ($runs runs, $seconds s windows)"
pin=()
[[ -n ${BENCH_CPUS:-} ]] && pin=(taskset -c "$BENCH_CPUS")
"${pin[@]}" nice -n 19 "$root/tests/e2e/run-in-session.sh" node --experimental-websocket "$here/app-vs-chromium.mjs" \
    --build "$build" --runs "$runs" --seconds "$seconds" --out "$results/app-vs-chromium.json" \
    2> >(grep --line-buffered -v -e '^dbus-daemon' -e '^SpiRegistry' >&2) | tee "$results/app-vs-chromium.md"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$results/machine.txt"
echo "results: $results"
