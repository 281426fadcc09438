#!/usr/bin/env bash
# HEIC, PNG and WebP photos through kestrova-cli and through vipsthumbnail, side
# by side: the time of each (hyperfine, mean of its runs) and the SSIM of the
# luma of each result against a careful reference, ImageMagick resizing with its
# Lanczos filter in linear light (convert IN -colorspace RGB -filter Lanczos
# -resize WxH! -colorspace sRGB).
#
#   bench/formats_compare.sh [BUILD-DIR]
#
# BUILD-DIR holds cli/kestrova-cli, bench/kestrova-formats-bench (which makes the
# 12 MP HEIC and the 24 MP PNG) and bench/kestrova-quality (default build-bench,
# which `make bench` builds). Needs ImageMagick's convert (with its HEIC coder),
# vipsthumbnail and hyperfine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=$(realpath "${1:-$root/build-bench}")
cli=$build/cli/kestrova-cli
make_files=$build/bench/kestrova-formats-bench
measure=$build/bench/kestrova-quality
runs=${RUNS:-5}
quality=95

require_tools "" convert vipsthumbnail hyperfine "$cli" "$make_files" "$measure"

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-formats-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$make_files" "$work" > "$work/bench.txt"
convert "$work/photo-24mp.png" -resize 50% -quality 85 "$work/photo-6mp.webp"

# The mean time of a command, in milliseconds, over $runs runs.
mean_ms() {
    hyperfine --runs "$runs" --warmup 1 -N --export-csv "$work/time.csv" "$1" > /dev/null 2>&1
    # The command may hold commas: the mean is counted from the end.
    awk -F, 'NR == 2 { printf "%.0f", $(NF - 6) * 1000 }' "$work/time.csv"
}

echo "Shorter side 400, JPEG quality $quality; time: mean of $runs runs; SSIM of the luma against the reference"
printf '  %-18s %-9s %12s %12s %9s %9s\n' file result kestrova_ms vips_ms kestrova vips
for source in "$work/photo-12mp.heic" "$work/photo-24mp.png" "$work/photo-6mp.webp"; do
    name=$(basename "$source")
    base=${name%.*}
    line=$("$cli" --size 400 --quality $quality "$source")
    read -r width height < <(sed -n 's/.*(\([0-9]*\) x \([0-9]*\)).*/\1 \2/p' <<< "$line")
    kestrova_ms=$(mean_ms "$cli --quiet --size 400 --quality $quality $source")
    vips_ms=$(mean_ms "vipsthumbnail $source -s ${width}x${height}! -o $work/${base}_vips.jpg[Q=$quality,subsample-mode=on]")
    convert "$source" -colorspace RGB -filter Lanczos -resize "${width}x${height}!" -colorspace sRGB \
        "$work/${base}_reference.ppm"
    printf '  %-18s %-9s %12s %12s %9s %9s\n' "$name" "${width}x${height}" "$kestrova_ms" "$vips_ms" \
        "$("$measure" ssim "$work/${base}_small.jpg" "$work/${base}_reference.ppm")" \
        "$("$measure" ssim "$work/${base}_vips.jpg" "$work/${base}_reference.ppm")"
done
