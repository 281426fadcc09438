#!/usr/bin/env bash
# What quality "auto" gives against fixed qualities on the same photos, judged
# by its own measure (ColourCloseness), by luma SSIM and by butteraugli: the
# sample photographs and the tests' photos resized to a shorter side of 400
# and 1200 pixels (kept at their own size when smaller) by kestrova-encoding,
# then, for the normal level: (a) its bytes against the lowest fixed quality
# that holds every photo to the same floor, (b) its bytes against a fixed
# quality of the same mean score (interpolated between the qualities
# measured), (c) each photo's butteraugli against quality 80's.
#
#   bench/autogoals.sh [BENCH-BUILD-FOLDER]
#
# Environment: KESTROVA_SAMPLES (default ../shared/testdata), SIZES (default
# "400 1200"), KEEP (when set, the pictures and scores are left in the work
# folder). Skipped, with a note, without butteraugli or vips.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/common.sh"
build=$(realpath "${1:-$root/build-bench}")
samples=${KESTROVA_SAMPLES:-$root/../shared/testdata}
sizes=${SIZES:-400 1200}

for tool in butteraugli vips python3; do
    if ! command -v "$tool" > /dev/null; then
        echo "$(basename "$0"): skipped, $tool is missing (apt-get install butteraugli libvips-tools python3)" >&2
        exit 0
    fi
done
require_tools "" "$build/bench/kestrova-encoding"

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-autogoals-XXXXXX")
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

photos=()
for name in large-2268x1512 painting-6000x4000 seeding-5312x2988-progressive storm-1920x1280 testorig \
    video-progressive video-grey-progressive video-cmyk; do
    photos+=("$samples/$name.jpg")
done
for name in large-509x337 seeding-745x425-progressive storm-641x427; do
    photos+=("$root/tests/data/$name.jpg")
done

for size in $sizes; do
    mkdir "$work/$size"
    "$build/bench/kestrova-encoding" "$size" "$work/$size" "${photos[@]}" > "$work/$size/table"
    # butteraugli reads PNG and JPEG: the resized picture goes to PNG, losslessly.
    for ppm in "$work/$size"/*.ppm; do
        vips copy "$ppm" "${ppm%.ppm}.png"
    done
    while read -r name kind quality _; do
        [ "$name" = target ] && continue
        if [ "$kind" = fixed ]; then file=$name.q$quality.jpg; else file=$name.$kind.jpg; fi
        echo "$name $kind $quality $(butteraugli "$work/$size/$name.png" "$work/$size/$file")"
    done < "$work/$size/table" > "$work/$size/butteraugli"
done

python3 - "$work" $sizes << 'PYTHON'
import statistics, sys
work, sizes = sys.argv[1], sys.argv[2:]
for size in sizes:
    target = {}
    rows = {}  # (name, kind) -> [quality, bytes, closeness, luma SSIM, butteraugli]
    for line in open(f"{work}/{size}/table"):
        f = line.split()
        if f[0] == "target":
            target[f[1]] = float(f[2])
        else:
            rows[(f[0], f[1], int(f[2]))] = [int(f[2]), int(f[3]), float(f[4]), float(f[5])]
    for line in open(f"{work}/{size}/butteraugli"):
        f = line.split()
        rows[(f[0], f[1], int(f[2]))].append(float(f[3]))
    names = sorted({k[0] for k in rows})
    fixed = sorted({k[2] for k in rows if k[1] == "fixed"})
    auto = {n: next(v for k, v in rows.items() if k[0] == n and k[1] == "normal") for n in names}
    at = lambda q: [rows[(n, "fixed", q)] for n in names]
    print(f"\n### Shorter side {size} (normal's floor {target['normal']:.3f})\n")
    print("| photo | q80 bytes | q80 closeness | q80 butteraugli | normal: quality | bytes | x q80 | closeness | butteraugli | x q80 |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for n in names:
        f80, a = rows[(n, "fixed", 80)], auto[n]
        print(f"| {n} | {f80[1]} | {f80[2]:.4f} | {f80[4]:.2f} | {a[0]} | {a[1]} | {a[1] / f80[1]:.2f} | {a[2]:.4f} | {a[4]:.2f} | {a[4] / f80[4]:.2f} |")
    autoBytes = sum(a[1] for a in auto.values())
    # (a) the lowest fixed quality that holds every photo to normal's floor.
    holding = [q for q in fixed if min(r[2] for r in at(q)) >= target["normal"]]
    if holding:
        q = holding[0]
        fixedBytes = sum(r[1] for r in at(q))
        print(f"\n(a) every photo at closeness >= {target['normal']:.3f}: auto {autoBytes} bytes, the lowest fixed quality that holds it, {q}, {fixedBytes} bytes: auto {100 * (1 - autoBytes / fixedBytes):.0f}% fewer")
    else:
        print(f"\n(a) no fixed quality measured holds every photo to {target['normal']:.3f}")
    # (b) bytes of a fixed quality at auto's mean score, interpolated.
    for column, label, higher in ((2, "closeness", True), (3, "luma SSIM", True), (4, "butteraugli", False)):
        mean = statistics.mean(a[column] for a in auto.values())
        curve = [(statistics.mean(r[column] for r in at(q)), sum(r[1] for r in at(q)), q) for q in fixed]
        found = None
        for (s0, b0, q0), (s1, b1, q1) in zip(curve, curve[1:]):
            if (s0 <= mean <= s1) if higher else (s1 <= mean <= s0):
                t = 0 if s1 == s0 else (mean - s0) / (s1 - s0)
                found = (b0 + t * (b1 - b0), q0 + t * (q1 - q0))
                break
        if found:
            print(f"(b) at auto's mean {label} {mean:.4f}: auto {autoBytes} bytes, fixed quality {found[1]:.1f} {found[0]:.0f} bytes: auto x {autoBytes / found[0]:.2f}")
        else:
            print(f"(b) at auto's mean {label} {mean:.4f}: no fixed quality measured reaches it")
    # (c) butteraugli at auto against at quality 80, photo by photo.
    worst = max(names, key=lambda n: auto[n][4] / rows[(n, 'fixed', 80)][4])
    print(f"(c) the most butteraugli at auto against quality 80: x {auto[worst][4] / rows[(worst, 'fixed', 80)][4]:.2f} ({worst})")
PYTHON
