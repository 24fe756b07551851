#!/usr/bin/env bash
# Builds and runs the libFuzzer targets in their own clang build.
#
#   tests/fuzz/fuzz.sh build <build dir>                      configure, build, write the seed corpora
#   tests/fuzz/fuzz.sh run   <build dir> <target> <seconds>   the kept findings, then fuzz for a while
#   tests/fuzz/fuzz.sh long  <build dir> <seconds> [target…]  every target in turn, niced, with logs
#
# Targets: gift_decode gift_from_code point_text open_urls script_message.
# Exit status 77 means there is no clang to build with (the test is then reported as skipped).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
all_targets=(gift_decode gift_from_code point_text open_urls script_message)

usage() { sed -n '2,9p' "$0" >&2; exit 2; }

find_clang() {
    local candidate
    for candidate in clang++ clang++-14; do
        if command -v "$candidate" >/dev/null; then command -v "$candidate"; return 0; fi
    done
    return 1
}

build() {
    local dir=$1 clang
    if ! clang=$(find_clang); then
        echo "clang++ is missing: install clang and libclang-rt-14-dev (scripts/install-deps.sh test)"
        exit 77
    fi
    if [[ ! -f $dir/CMakeCache.txt ]]; then
        CXX=$clang cmake -S "$here/targets" -B "$dir" -DCMAKE_BUILD_TYPE=None >/dev/null
    fi
    cmake --build "$dir" -j "${FUZZ_JOBS:-2}"
    rm -rf "$dir/seeds"
    "$dir/make_seeds" "$root/tests/vectors/codes.json" "$dir/seeds"
}

# Runs every kept finding of the target once: each was a crash or a broken property before its fix.
replay() {
    local dir=$1 target=$2 findings=("$here/regressions/$2"/*)
    [[ -e ${findings[0]} ]] || return 0
    "$dir/fuzz_$target" -runs=1 "${findings[@]}" >"$dir/replay-$target.log" 2>&1 || {
        cat "$dir/replay-$target.log"
        echo "FAIL: a kept finding of $target fails again"
        return 1
    }
    echo "$target: ${#findings[@]} kept findings pass"
}

fuzz() {
    local dir=$1 target=$2 seconds=$3
    local binary=$dir/fuzz_$target corpus=$dir/corpus/$target artifacts=$dir/artifacts
    if [[ ! -x $binary ]]; then
        find_clang >/dev/null || { echo "no clang++, so no fuzz targets"; exit 77; }
        echo "no $binary: run '$0 build $dir' first"
        return 1
    fi
    mkdir -p "$corpus" "$artifacts"
    local seeds=("$here/seeds/$target")
    [[ -d $dir/seeds/$target ]] && seeds+=("$dir/seeds/$target")
    replay "$dir" "$target"
    UBSAN_OPTIONS=print_stacktrace=1 "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -dict="$here/dicts/$target.dict" -artifact_prefix="$artifacts/$target-" \
        "$corpus" "${seeds[@]}"
}

case "${1:-}" in
    build) [[ $# -eq 2 ]] || usage; build "$2" ;;
    run) [[ $# -eq 4 ]] || usage; fuzz "$2" "$3" "$4" ;;
    long)
        [[ $# -ge 3 ]] || usage
        dir=$2 seconds=$3
        shift 3
        targets=("$@")
        [[ ${#targets[@]} -gt 0 ]] || targets=("${all_targets[@]}")
        mkdir -p "$dir/long"
        for target in "${targets[@]}"; do
            echo "$(date -u +%FT%TZ) $target: $seconds s"
            if nice -n 19 "$0" run "$dir" "$target" "$seconds" >"$dir/long/$target.log" 2>&1; then
                echo "$(date -u +%FT%TZ) $target: clean"
            else
                echo "$(date -u +%FT%TZ) $target: FINDING, see $dir/long/$target.log and $dir/artifacts"
            fi
            grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done [0-9]+ runs' "$dir/long/$target.log" || true
        done
        ;;
    *) usage ;;
esac
