#!/bin/sh
# The main window's batch over the sample photos of 8 MP and more, each in its
# eight orientations (copies made here with jpegtran), timed at one job and at
# one job per processor, with the longest stall of the window's thread.
#
#   bench/window_batch.sh [BUILD-DIR]      (PAIRS=N runs, default 5)
set -eu
build=${1:-build-bench}
samples=${KESTROVA_SAMPLES:-$(dirname "$0")/../../shared/testdata}
program=$build/bench/kestrova-window-bench
[ -x "$program" ] || { echo "no $program: configure with -DKESTROVA_BENCH=ON and build it" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for photo in "$samples"/painting-6000x4000.jpg "$samples"/seeding-5312x2988-progressive.jpg; do
    stem=$(basename "$photo" .jpg)
    cp "$photo" "$work/$stem-none.jpg"
    for turn in "rotate 90" "rotate 180" "rotate 270" "flip horizontal" "flip vertical" "transpose" "transverse"; do
        name=$(echo "$turn" | tr ' ' '-')
        # shellcheck disable=SC2086 # the turn is an option and its value
        jpegtran -copy all -$turn -outfile "$work/$stem-$name.jpg" "$photo"
    done
done
QT_QPA_PLATFORM=offscreen "$program" "${PAIRS:-5}" "$work"/*.jpg
