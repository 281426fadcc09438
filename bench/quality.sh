#!/usr/bin/env bash
# The pictures the two filters make, next to vipsthumbnail's, measured against
# a careful reference: ImageMagick resizing with its Lanczos filter in linear
# light (convert IN -colorspace RGB -filter Lanczos -resize WxH! -colorspace sRGB).
#
#   bench/quality.sh [BUILD-DIR]
#
# BUILD-DIR holds cli/kestrova-cli and bench/kestrova-quality (default
# build-bench, which `make bench` builds). Needs ImageMagick's convert and
# vipsthumbnail (apt-get install imagemagick libvips-tools).
#
# 1. SSIM of the luma against the reference, for the sample photographs whose
#    shorter side is over 400 pixels, each resized so that side is 400 (every
#    resizer makes exactly the size kestrova-cli makes; JPEG quality 95 with
#    4:2:0 chroma for both kestrova-cli and vipsthumbnail).
# 2. Alias error on a 6000 x 4000 zone plate whose rings reach the source's
#    Nyquist limit: the RMS distance from mid-grey, in grey levels, where the
#    rings are finer than the result can hold (see bench/quality.cpp). Lower is
#    better; an ideal resizer leaves that part flat grey.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=$(realpath "${1:-$root/build-bench}")
cli=$build/cli/kestrova-cli
measure=$build/bench/kestrova-quality
samples=${KESTROVA_SAMPLES:-$root/../shared/testdata}
quality=95

require_tools "make bench builds ours; apt-get install imagemagick libvips-tools" convert identify vipsthumbnail "$cli" "$measure"

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-quality-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Resizes $1 with both filters to shorter side $2, then vipsthumbnail and the
# reference to the same width and height; sets `width` and `height`.
resize_all() {
    local source=$1 size=$2 base line
    base=$(basename "${source%.jpg}")
    line=$("$cli" --size "$size" --quality $quality --suffix "_bilinear" "$source")
    "$cli" --quiet --filter lanczos --size "$size" --quality $quality --suffix "_lanczos" "$source"
    "$cli" --quiet --filter lanczos --linear --size "$size" --quality $quality --suffix "_linear" "$source"
    read -r width height < <(sed -n 's/.*(\([0-9]*\) x \([0-9]*\)).*/\1 \2/p' <<< "$line")
    # Chroma subsampled as Kestrova's encoder does (vips leaves it out from Q=90
    # by default), so that the encoders do not decide the comparison.
    vipsthumbnail "$source" -s "${width}x${height}!" -o "$work/${base}_vips.jpg[Q=$quality,subsample-mode=on]"
    vipsthumbnail "$source" --linear -s "${width}x${height}!" \
        -o "$work/${base}_vipslinear.jpg[Q=$quality,subsample-mode=on]"
    convert "$source" -colorspace RGB -filter Lanczos -resize "${width}x${height}!" -colorspace sRGB \
        "$work/${base}_reference.ppm"
}

echo "SSIM of the luma against ImageMagick's Lanczos in linear light, shorter side 400 (higher is better):"
printf '  %-36s %-11s %9s %9s %9s %9s %11s\n' photograph size bilinear lanczos linear vips "vips linear"
for photo in "$samples"/*.jpg; do
    name=$(basename "$photo")
    cp "$photo" "$work/$name"
    read -r w h space < <(identify -format '%w %h %[colorspace]\n' "$photo" | head -1)
    if ((w <= 400 || h <= 400)) || [ "$space" = CMYK ]; then
        continue # too small to shrink, or a CMYK file, which Kestrova does not read
    fi
    resize_all "$work/$name" 400
    base=${name%.jpg}
    printf '  %-36s %-11s %9s %9s %9s %9s %11s\n' "$name" "${width}x${height}" \
        "$("$measure" ssim "$work/${base}_bilinear.jpg" "$work/${base}_reference.ppm")" \
        "$("$measure" ssim "$work/${base}_lanczos.jpg" "$work/${base}_reference.ppm")" \
        "$("$measure" ssim "$work/${base}_linear.jpg" "$work/${base}_reference.ppm")" \
        "$("$measure" ssim "$work/${base}_vips.jpg" "$work/${base}_reference.ppm")" \
        "$("$measure" ssim "$work/${base}_vipslinear.jpg" "$work/${base}_reference.ppm")"
done

echo
echo "Alias error on a 6000 x 4000 zone plate, grey levels RMS (lower is better):"
"$measure" zoneplate 6000 4000 "$work/zone.jpg"
printf '  %-11s %9s %9s %9s\n' size bilinear lanczos vips
for size in 400 700 1100; do
    resize_all "$work/zone.jpg" $size
    printf '  %-11s %9s %9s %9s\n' "${width}x${height}" \
        "$("$measure" alias "$work/zone_bilinear.jpg" 6000 4000)" \
        "$("$measure" alias "$work/zone_lanczos.jpg" 6000 4000)" \
        "$("$measure" alias "$work/zone_vips.jpg" 6000 4000)"
done
