#!/usr/bin/env bash
# The cost of --quality auto against --quality 80, photo by photo, at a shorter
# side of 400 and 1200 pixels and at full size (--scale 100): the median wall
# time and peak memory (/usr/bin/time -f '%e %M') of interleaved runs of the
# two, one photo at a time, and their ratios; then hyperfine's mean times of
# the same two commands.
#
#   bench/autoquality.sh [KESTROVA-CLI]
#
# Environment: KESTROVA_SAMPLES (default ../shared/testdata), PAIRS (runs of
# each command, default 3), SIZES (default "400 1200 full"), PHOTOS (file
# names in the samples folder; default those of more than 2 megapixels).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
cli=$(realpath "${1:-$root/build-bench/cli/kestrova-cli}")
samples=${KESTROVA_SAMPLES:-$root/../shared/testdata}
pairs=${PAIRS:-3}
sizes=${SIZES:-400 1200 full}
photos=${PHOTOS:-large-2268x1512.jpg seeding-5312x2988-progressive.jpg painting-6000x4000.jpg}

require_tools "apt-get install time hyperfine" /usr/bin/time hyperfine "$cli"

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-autoquality-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs kestrova-cli with the given options into an empty folder; appends
# "SECONDS KILOBYTES" to $work/$1 and keeps its report line in $work/line.
run() {
    local record=$1
    shift
    rm -rf "$work/out" && mkdir "$work/out"
    /usr/bin/time -f '%e %M' -a -o "$work/$record" "$cli" "$@" -o "$work/out" > "$work/line"
}

echo "| photo | size | q80 s | auto s | x | q80 MB | auto MB | x | auto chose |"
echo "|---|---|---|---|---|---|---|---|---|"
for size in $sizes; do
    if [ "$size" = full ]; then rule=(--scale 100); else rule=(--size "$size"); fi
    for name in $photos; do
        photo=$samples/$name
        rm -f "$work/fixed" "$work/auto"
        run fixed "${rule[@]}" --quality 80 "$photo" # warm-up: the file in the page cache
        rm -f "$work/fixed"
        for ((i = 0; i < pairs; i++)); do
            # Alternate which one goes first, so that a drift of the machine's
            # load falls on both alike.
            if ((i % 2 == 0)); then
                run fixed "${rule[@]}" --quality 80 "$photo"
                run auto "${rule[@]}" --quality auto "$photo"
            else
                run auto "${rule[@]}" --quality auto "$photo"
                run fixed "${rule[@]}" --quality 80 "$photo"
            fi
        done
        chose=$(sed -n 's/.*quality \([0-9]*\).*/\1/p' "$work/line")
        fixedSeconds=$(cut -d' ' -f1 "$work/fixed" | median)
        autoSeconds=$(cut -d' ' -f1 "$work/auto" | median)
        fixedKb=$(cut -d' ' -f2 "$work/fixed" | median)
        autoKb=$(cut -d' ' -f2 "$work/auto" | median)
        printf '| %s | %s | %.2f | %.2f | %.2f | %.0f | %.0f | %.2f | %s |\n' "$name" "$size" "$fixedSeconds" \
            "$autoSeconds" "$(echo "$autoSeconds / $fixedSeconds" | bc -l)" "$(echo "$fixedKb / 1024" | bc -l)" \
            "$(echo "$autoKb / 1024" | bc -l)" "$(echo "$autoKb / $fixedKb" | bc -l)" "$chose"
    done
done

echo
for size in $sizes; do
    if [ "$size" = full ]; then rule="--scale 100"; else rule="--size $size"; fi
    set -- $photos
    inputs=$(printf "$samples/%s " "$@")
    hyperfine --style basic --runs "$pairs" --prepare "rm -rf $work/out; mkdir $work/out" \
        -n "$size q80" "$cli $rule --quality 80 -o $work/out $inputs" \
        -n "$size auto" "$cli $rule --quality auto -o $work/out $inputs" 2>&1 | grep -E 'Time|faster|±' || true
done
