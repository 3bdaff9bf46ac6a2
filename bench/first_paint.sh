#!/usr/bin/env bash
# The desktop program's start: runs strikeout RUNS times under a virtual display with the
# bundled database and prints one row of the table that scripts/bench heads, with the median
# time from the start of main to the first paint of the main window (STRIKEOUT_TIMING=1), and
# to the end of the pages' start-up jobs.
#   bench/first_paint.sh [RUNS]
# Builds strikeout and strikeout-cli in the release preset (STRIKEOUT_APP_BUILD=DIR: another
# build folder). Needs xvfb-run (Debian xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
build="${STRIKEOUT_APP_BUILD:-build/release}"
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j2 --target strikeout strikeout-cli >/dev/null
bin="$build/bin"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/strikeout"
"$bin/strikeout-cli" --db "$work/data/strikeout/Database1.db" init >/dev/null

# One virtual display for every run; each run ends once its start-up jobs are done.
XDG_DATA_HOME="$work/data" xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    bin=$1 runs=$2 work=$3
    for ((i = 0; i < runs; i++)); do
        STRIKEOUT_TIMING=1 "$bin/strikeout" 2>"$work/run$i.log" &
        pid=$!
        for ((t = 0; t < 300; t++)); do
            grep -q "first paint" "$work/run$i.log" && grep -q "start-up jobs done" "$work/run$i.log" && break
            sleep 0.05
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done' _ "$bin" "$runs" "$work"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
paints=$(cat "$work"/run*.log | sed -n 's/^first paint after \([0-9.]*\) ms$/\1/p')
jobs=$(cat "$work"/run*.log | sed -n 's/^start-up jobs done after \([0-9.]*\) ms$/\1/p')
paint=$(echo "$paints" | median)
done_ms=$(echo "$jobs" | median)
echo "| first paint of the window, bundled database (median of $runs runs) | 1 |" \
    "$(awk -v ms="$paint" 'BEGIN { printf "%.3f", ms / 1000 }') | - | - |" \
    "start-up jobs done after ${done_ms} ms; first paint in ms: $(echo $paints) |"
