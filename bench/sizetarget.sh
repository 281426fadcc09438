#!/usr/bin/env bash
# The cost of the qualities the program chooses: kestrova-cli with --max-kb,
# --quality auto and --optimize against the same batch at a fixed quality, both
# on every core, as the median ratio of interleaved runs; then, over the sample photographs, the mean bytes
# and quality --max-kb chooses at 200, 500 and 1000 KB.
#
#   bench/sizetarget.sh [KESTROVA-CLI]
#
# Environment: KESTROVA_SAMPLES (default ../shared/testdata), PAIRS (runs of
# each command behind the ratio, default 9), SIZE (the longer side, default 2048).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
cli=$(realpath "${1:-$root/build-bench/cli/kestrova-cli}")
samples=${KESTROVA_SAMPLES:-$root/../shared/testdata}
pairs=${PAIRS:-9}
size=${SIZE:-2048}

sample_batch sizetarget

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

base=(--side long --size "$size" --no-enlarge -o "$work/out" "$work/batch")
fixed=("${base[@]}" --quality 80)
"$cli" "${fixed[@]}" > /dev/null # warm-up: the files in the page cache
for variant in "--quality 80 --max-kb 500" "--quality 80 --max-kb 200" "--quality auto" "--quality 80 --optimize"; do
    # shellcheck disable=SC2206 # the variant's words are options
    target=("${base[@]}" $variant)
    ratios=()
    for ((i = 0; i < pairs; i++)); do
        # Alternate which one goes first, so that a drift of the machine's load
        # falls on both alike.
        if ((i % 2 == 0)); then
            a=$(seconds "$cli" "${fixed[@]}")
            b=$(seconds "$cli" "${target[@]}")
        else
            b=$(seconds "$cli" "${target[@]}")
            a=$(seconds "$cli" "${fixed[@]}")
        fi
        ratios+=("$(echo "$b / $a" | bc -l)")
    done
    median=$(printf '%s\n' "${ratios[@]}" | median)
    printf '%d sample photos, longer side %d, every core: %s takes %.2f x the time of --quality 80 (median of %d interleaved pairs)\n' \
        "$count" "$size" "$variant" "$median" "$pairs"
done

echo
echo "| target | mean bytes | largest | mean quality chosen | files made smaller than the rule to fit |"
echo "|---|---|---|---|---|"
for kb in 200 500 1000; do
    rm -f "$work"/out/*.jpg
    "$cli" --side long --size "$size" --no-enlarge --quality 95 --max-kb "$kb" -o "$work/out" "$work/batch" > "$work/lines"
    bytes=$(find "$work/out" -name '*.jpg' -printf '%s\n' | awk '{ s += $1; if ($1 > m) m = $1 } END { printf "%d | %d", s / NR, m }')
    # Each line: NAME: W x H -> RESULT (w x h, quality Q), N Kb. A result
    # smaller than the rule made it had its dimensions stepped down to fit.
    chosen=$(sed -nE 's/.*: ([0-9]+) x ([0-9]+) -> .*\(([0-9]+) x ([0-9]+), quality ([0-9]+)\).*/\1 \2 \3 \4 \5/p' "$work/lines" |
        awk -v size="$size" '{
                q += $5; n++
                planned = $1 > $2 ? $1 : $2; if (planned > size) planned = size
                if (($3 > $4 ? $3 : $4) < planned) stepped++
            }
            END { printf "%.1f | %d of %d", q / n, stepped, n }')
    echo "| $kb KB | $bytes | $chosen |"
done
