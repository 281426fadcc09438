#!/usr/bin/env bash
# The cost of several sizes in one pass: kestrova-cli --sizes 400,1200,2048
# against --size 2048 alone and against three runs, one per size, over the
# sample photographs, as hyperfine's interleaved runs; for each filter, the
# ratio of each to the one size.
#
#   bench/sizes.sh [KESTROVA-CLI]
#
# Environment: KESTROVA_SAMPLES (default ../shared/testdata), RUNS (hyperfine's
# runs of each command, default 9).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
require_tools "apt-get install hyperfine" hyperfine jq
cli=$(realpath "${1:-$root/build-bench/cli/kestrova-cli}")
samples=${KESTROVA_SAMPLES:-$root/../shared/testdata}
runs=${RUNS:-9}

sample_batch sizes

# The three sizes as three runs, one a size.
cat > "$work/three-runs" << SCRIPT
#!/bin/sh
for size in 400 1200 2048; do
    "$cli" --side long --filter "\$1" --size "\$size" --name "{name}_\$size" -o "$work/out" "$work/batch" > /dev/null
done
SCRIPT
chmod +x "$work/three-runs"

for filter in bilinear lanczos; do
    base="$cli --side long --filter $filter -o $work/out $work/batch"
    commands=("$base --size 2048" "$base --sizes 400,1200,2048" "$work/three-runs $filter")
    together=()
    three=()
    for ((i = 0; i < runs; i++)); do
        # Each round runs the three once, in a turned order, so that a drift of
        # the machine's load falls on all alike; each starts from an empty folder.
        turned=("${commands[@]:i%3}" "${commands[@]:0:i%3}")
        hyperfine --style none --runs 1 --prepare "rm -f $work/out/*.jpg" --export-json "$work/round.json" \
            "${turned[@]}" > /dev/null
        times=$(jq -r '.results | map({(.command): .mean}) | add' "$work/round.json")
        one=$(jq -r --arg c "${commands[0]}" '.[$c]' <<< "$times")
        together+=("$(jq -r --arg c "${commands[1]}" --argjson one "$one" '.[$c] / $one' <<< "$times")")
        three+=("$(jq -r --arg c "${commands[2]}" --argjson one "$one" '.[$c] / $one' <<< "$times")")
    done
    printf '%d sample photos, --filter %s, longer side: --sizes 400,1200,2048 takes %.2f x the time of --size 2048 alone; three runs take %.2f x (medians of %d interleaved rounds)\n' \
        "$count" "$filter" "$(printf '%s\n' "${together[@]}" | median)" "$(printf '%s\n' "${three[@]}" | median)" "$runs"
done
