#!/usr/bin/env bash
# The desktop program's start: runs strikeout RUNS times under a virtual display with the
# bundled database and prints one row of the table that scripts/bench heads, with the median
# time from the start of main to the first paint of the main window (STRIKEOUT_TIMING=1), and
# to the end of the pages' start-up jobs.
#   bench/first_paint.sh [RUNS]
# Builds strikeout and strikeout-cli in the release preset (STRIKEOUT_APP_BUILD=DIR: another
# build folder; STRIKEOUT_APP_BIN=DIR: use the programs already in DIR). Needs xvfb-run (xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
bin="${STRIKEOUT_APP_BIN:-}"
if [ -z "$bin" ]; then
    build="${STRIKEOUT_APP_BUILD:-build/release}"
    cmake --preset release -B "$build" >/dev/null
    cmake --build "$build" -j2 --target strikeout strikeout-cli >/dev/null
    bin="$build/bin"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/strikeout"
"$bin/strikeout-cli" --db "$work/data/strikeout/Database1.db" init >/dev/null

# One virtual display for every run; each run ends once its start-up jobs are done.
# shellcheck disable=SC2016  # the inner script takes its values as arguments
XDG_DATA_HOME="$work/data" xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    bin=$1 runs=$2 work=$3
    for ((i = 0; i < runs; i++)); do
        STRIKEOUT_TIMING=1 "$bin/strikeout" 2>"$work/run$i.log" &
        pid=$!
        for ((t = 0; t < 300; t++)); do
            grep -qs "first paint" "$work/run$i.log" && grep -qs "start-up jobs done" "$work/run$i.log" && break
            sleep 0.05
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done' _ "$bin" "$runs" "$work"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
# "first paint after W ms (UI thread CPU U ms, process CPU P ms)": field 1 W, 2 U, 3 P.
field() {
    cat "$work"/run*.log |
        sed -n "s/^$1 after \([0-9.]*\) ms (UI thread CPU \([0-9.]*\) ms, process CPU \([0-9.]*\) ms)$/\\1 \\2 \\3/p" |
        awk -v k="$2" '{ print $k }'
}
paints=$(field "first paint" 1)
paint=$(echo "$paints" | median)
echo "| first paint of the window, bundled database (median of $runs runs) | 1 |" \
    "$(awk -v ms="$paint" 'BEGIN { printf "%.3f", ms / 1000 }') | - | - |" \
    "wall ms: $(tr '\n' ' ' <<<"$paints" | sed 's/ $//'); UI thread CPU $(field "first paint" 2 | median) ms," \
    "process CPU $(field "first paint" 3 | median) ms; start-up jobs done after" \
    "$(field "start-up jobs done" 1 | median) ms |"
