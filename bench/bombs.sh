#!/usr/bin/env bash
# The hostile files of tests/support/hostile_fixtures.h, each through
# kestrova-cli (--jobs 1, its default size or the file's --scale) and through
# the window's list thumbnail (kestrova-bombs thumbnail): wall time and peak
# resident memory (GNU time), and the outcome. The goal: every file written or
# refused in under 1 s and under 300 MB.
#
#   bench/bombs.sh [BUILD-DIR]
#
# BUILD-DIR holds cli/kestrova-cli and bench/kestrova-bombs (default
# build-bench, which `make bench` builds). When the sample folder
# (../shared/testdata, or $KESTROVA_SAMPLES) holds painting-6000x4000.jpg, that real
# 24 MP photo is measured with --scale 1000 too. A run is stopped after
# LIMIT seconds (default 300; killed 5 s later if it goes on) and its memory
# held to MEMORY_KB (default 8 GB).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=$(realpath "${1:-$root/build-bench}")
cli=$build/cli/kestrova-cli
bombs=$build/bench/kestrova-bombs
samples=${KESTROVA_SAMPLES:-$root/../shared/testdata}
limit=${LIMIT:-300}
memory_kb=${MEMORY_KB:-8000000}

require_tools "" /usr/bin/time timeout "$cli" "$bombs"

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-bombs-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bombs" write "$work" > "$work/files.txt"
if [ -f "$samples/painting-6000x4000.jpg" ]; then
    cp "$samples/painting-6000x4000.jpg" "$work/photo-24mp.jpg"
    printf 'photo-24mp.jpg\t1000\ta real 24 MP photo, --scale 1000\n' >> "$work/files.txt"
fi

# Runs a command under GNU time; prints "WALL s (CPU s), MB, OUTCOME", the
# outcome being the message without the file's name.
measure() {
    local status=0
    ( ulimit -v "$memory_kb"; exec /usr/bin/time -o "$work/time.txt" -f '%e %U %S %M' timeout -k 5 "$limit" "$@" ) \
        > "$work/out.txt" 2>&1 || status=$?
    local outcome=written
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        outcome="stopped after $limit s"
    elif [ "$status" -ne 0 ]; then
        outcome="refused: $(grep -v -e '^Command exited' -e '^Command terminated' "$work/out.txt" | head -n 1 |
            sed -e 's/^.*image: //' -e 's/^.*: The result/the result/' -e 's/^refused: //' | cut -c1-100)"
    fi
    awk -v outcome="$outcome" 'END { printf "%.2f s (%.2f s), %.0f MB, %s\n", $1, $2 + $3, $4 / 1024, outcome }' \
        "$work/time.txt"
}

printf '| file | bytes | kestrova-cli --jobs 1: wall (CPU), peak memory, outcome | thumbnail: the same |\n'
printf '|---|---:|---|---|\n'
while IFS=$'\t' read -r name scale what; do
    args=(--jobs 1 -o "$work/out")
    if [ "$scale" != 0 ]; then
        args+=(--scale "$scale")
    fi
    rm -rf "$work/out"
    mkdir -p "$work/out"
    cli_figures=$(measure "$cli" "${args[@]}" "$work/$name")
    thumbnail_figures=$(measure "$bombs" thumbnail "$work/$name")
    printf '| %s | %s | %s | %s |\n' "$what" "$(stat -c %s "$work/$name")" "$cli_figures" "$thumbnail_figures"
done < "$work/files.txt"
