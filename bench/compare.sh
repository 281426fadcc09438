#!/usr/bin/env bash
# Times kestrova-cli on a batch of large photographs, at --jobs 1 and on every
# core, next to libjpeg-turbo's own djpeg and cjpeg on the same files and, when
# they are installed, ImageMagick, GraphicsMagick and vipsthumbnail making the
# same output sizes. Also reports the peak memory of one 24-megapixel resize.
#
#   bench/compare.sh [KESTROVA-CLI]
#
# KESTROVA-CLI defaults to build-bench/cli/kestrova-cli. Environment:
#   KESTROVA_SAMPLES  folder of the sample photographs (default ../shared/testdata)
#   RUNS              timed runs per command (default 5, after one warm-up run)
#   PAIRS             runs of each pair behind the two ratios (default 9)
#   RESULTS           also write hyperfine's table there (Markdown)
#   TABLE             0 leaves out hyperfine's table and times only the ratios
#
# The batch is made at run time in a temporary folder, and removed afterwards:
# the photographs of 8 megapixels and more, each in its eight orientations made
# by jpegtran's lossless transforms.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
cli=$(realpath "${1:-$root/build-bench/cli/kestrova-cli}")
samples=${KESTROVA_SAMPLES:-$root/../shared/testdata}
runs=${RUNS:-5}
pairs=${PAIRS:-9}
size=400
quality=80
cores=$(nproc)

require_tools "scripts/install-deps installs it" hyperfine jpegtran djpeg cjpeg /usr/bin/time
if [ ! -x "$cli" ]; then
    echo "compare.sh: no kestrova-cli at $cli (build it first: make bench)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/batch" "$work/out" "$work/memory"

# The batch. Landscape and portrait files are listed apart: vipsthumbnail is
# told which side to make 400 pixels long.
landscape=()
portrait=()
for photo in painting-6000x4000.jpg seeding-5312x2988-progressive.jpg; do
    base=${photo%.jpg}
    mode=()
    if [[ $photo == *progressive* ]]; then
        mode=(-progressive)
    fi
    for transform in none "rotate 90" "rotate 180" "rotate 270" "flip horizontal" "flip vertical" transpose transverse; do
        name="$work/batch/$base-${transform// /-}.jpg"
        if [ "$transform" = none ]; then
            cp "$samples/$photo" "$name"
        else
            # shellcheck disable=SC2086 # "rotate 90" is an option and its value
            jpegtran -copy all "${mode[@]}" -$transform -outfile "$name" "$samples/$photo"
        fi
        case $transform in
            "rotate 90" | "rotate 270" | transpose | transverse) portrait+=("$name") ;;
            *) landscape+=("$name") ;;
        esac
    done
done
files=("${landscape[@]}" "${portrait[@]}")

# One small script per command, so that hyperfine times whole batches.
write_script() {
    local name=$1
    shift
    {
        echo "set -e"
        printf '%s\n' "$@"
    } > "$work/$name.sh"
    echo "bash $work/$name.sh"
}
list=$(printf "'%s' " "${files[@]}")
commands=()
names=()
add() {
    names+=("$1")
    commands+=("$(write_script "cmd${#names[@]}" "$2")")
}

add "kestrova-cli --jobs 1" "'$cli' --quiet --jobs 1 --size $size --quality $quality $list"
add "kestrova-cli --filter lanczos --jobs 1" "'$cli' --quiet --filter lanczos --jobs 1 --size $size --quality $quality $list"
add "kestrova-cli --jobs $cores" "'$cli' --quiet --jobs $cores --size $size --quality $quality $list"
# libjpeg-turbo's tools on one core, as kestrova-cli --jobs 1 is: the decode
# alone, and the decode followed by a full-size encode.
pin=()
if command -v taskset > /dev/null; then
    pin=(taskset -c 0)
fi
add "djpeg -dct float (decode only, 1 core)" \
    "for f in $list; do ${pin[*]} djpeg -dct float -outfile /dev/null \"\$f\"; done"
add "djpeg | cjpeg -dct float (1 core)" \
    "for f in $list; do ${pin[*]} sh -c 'djpeg -dct float \"\$1\" | cjpeg -dct float -quality $quality > $work/out/dc.jpg' sh \"\$f\"; done"
add "kestrova-cli --jobs 1 (1 core)" "${pin[*]} '$cli' --quiet --jobs 1 --size $size --quality $quality $list"
if command -v convert > /dev/null; then
    add "ImageMagick convert -resize ${size}x${size}^" \
        "for f in $list; do convert \"\$f\" -resize '${size}x${size}^' -quality $quality $work/out/im.jpg; done"
fi
if command -v gm > /dev/null; then
    add "GraphicsMagick gm convert -resize ${size}x${size}^" \
        "for f in $list; do gm convert \"\$f\" -resize '${size}x${size}^' -quality $quality $work/out/gm.jpg; done"
fi
if command -v vipsthumbnail > /dev/null; then
    add "vipsthumbnail" "vipsthumbnail $(printf "'%s' " "${landscape[@]}") -s x$size -o '$work/out/%s.jpg[Q=$quality]'
vipsthumbnail $(printf "'%s' " "${portrait[@]}") -s ${size}x -o '$work/out/%s.jpg[Q=$quality]'"
    # One process per file, as a script would run it on each new photograph.
    add "vipsthumbnail, once per file" "$(
        for f in "${landscape[@]}"; do echo "vipsthumbnail '$f' -s x$size -o '$work/out/%s.jpg[Q=$quality]'"; done
        for f in "${portrait[@]}"; do echo "vipsthumbnail '$f' -s ${size}x -o '$work/out/%s.jpg[Q=$quality]'"; done
    )"
fi

megapixels=0
for f in "${files[@]}"; do
    read -r w h < <(djpeg -outfile /dev/null -verbose "$f" 2>&1 | sed -n 's/.*width=\([0-9]*\), height=\([0-9]*\).*/\1 \2/p' | head -1)
    megapixels=$((megapixels + w * h / 1000000))
done
echo "Batch: ${#files[@]} files, $megapixels megapixels in all, resized to $size pixels at quality $quality"
echo "Machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo

hyperfine_args=(--warmup 1 --runs "$runs" --export-csv "$work/times.csv" --style basic)
if [ -n "${RESULTS:-}" ]; then
    hyperfine_args+=(--export-markdown "$RESULTS")
fi
for i in "${!commands[@]}"; do
    hyperfine_args+=(-n "${names[$i]}" "${commands[$i]}")
done
if [ "${TABLE:-1}" != 0 ]; then
    hyperfine "${hyperfine_args[@]}"
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# The two ratios that have goals come from runs of the two commands in turn,
# each pair close in time, taking the median of the pairs' ratios: the machine's
# slow spells (other work, a busy host) then touch both sides alike.
script_of() {
    local i
    for i in "${!names[@]}"; do
        if [ "${names[$i]}" = "$1" ]; then
            echo "$work/cmd$((i + 1)).sh"
        fi
    done
}
nanoseconds() {
    local start
    start=$(date +%s%N)
    bash "$1" > /dev/null 2>&1
    echo $(($(date +%s%N) - start))
}
paired_ratio() {
    local a b i ta tb ratios=()
    a=$(script_of "$1")
    b=$(script_of "$2")
    for ((i = 0; i < pairs; i++)); do
        if ((i % 2 == 0)); then
            ta=$(nanoseconds "$a")
            tb=$(nanoseconds "$b")
        else
            tb=$(nanoseconds "$b")
            ta=$(nanoseconds "$a")
        fi
        ratios+=("$(awk -v a="$ta" -v b="$tb" 'BEGIN { print a / b }')")
    done
    printf '%s\n' "${ratios[@]}" | sort -g |
        awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                 printf "%.3f (pairs from %.3f to %.3f)", m, v[1], v[NR] }'
}
echo
echo "Median over $pairs pairs of runs taken in turn:"
echo "  kestrova-cli --jobs $cores over --jobs 1: $(paired_ratio "kestrova-cli --jobs $cores" "kestrova-cli --jobs 1"), goal at most 0.55"
echo "  kestrova-cli --jobs 1 over djpeg | cjpeg, both on one core:" \
    "$(paired_ratio "kestrova-cli --jobs 1 (1 core)" "djpeg | cjpeg -dct float (1 core)"), goal at most 1"
echo "  --filter lanczos over the bilinear filter, both --jobs 1:" \
    "$(paired_ratio "kestrova-cli --filter lanczos --jobs 1" "kestrova-cli --jobs 1"), goal at most 0.8"
if command -v vipsthumbnail > /dev/null; then
    echo "  --filter lanczos --jobs 1 over vipsthumbnail once per file:" \
        "$(paired_ratio "kestrova-cli --filter lanczos --jobs 1" "vipsthumbnail, once per file"), goal at most 0.5"
fi

# Peak resident memory of a whole kestrova-cli process.
peak() {
    local photo=$1
    shift
    cp "$samples/$photo" "$work/memory/"
    /usr/bin/time -f %M "$cli" --quiet "$@" --size $size "$work/memory/$photo" 2>&1 > /dev/null | tail -1
}
for filter in bilinear lanczos; do
    for photo in painting-6000x4000.jpg seeding-5312x2988-progressive.jpg; do
        kb=$(peak "$photo" --filter $filter)
        echo "Peak resident memory, kestrova-cli --filter $filter --size $size $photo: $kb KiB ($(ratio "$kb" 1024) MiB)"
    done
done
