#!/bin/sh
# The main window's batch timed at one job and at one job per processor, with
# the longest stall of the window's thread, and against kestrova-cli with as
# many jobs over the same files when it is built beside the bench.
#
#   bench/window_batch.sh [BUILD-DIR]      (PAIRS=N runs, default 5)
#
# SET=large (the default): the sample photos of 8 MP and more, each in its
# eight orientations (copies made here with jpegtran).
# SET=mixed: 15 photos from 1920 x 1080 to 24 MP, baseline and progressive, up
# to a 16 MB progressive one, listed smallest first (made here with jpegtran
# and ImageMagick's convert).
# SET=small: 5,000 photos of 640 x 427 (copies of one, made with convert), the
# list following the batch down its 5,000 rows.
# SET=thumbnails: 5,000 photos of 800 x 600 added to the list, timed for their
# thumbnails instead of resized (kestrova-window-bench thumbnails).
# SET=folder: 100,000 photos of 8 x 8 pixels in one folder, added to the list as
# "Add from folder" does, timed for the window's longest stall meanwhile
# (kestrova-window-bench folder).
set -eu
build=${1:-build-bench}
samples=${KESTROVA_SAMPLES:-$(dirname "$0")/../../shared/testdata}
program=$build/bench/kestrova-window-bench
[ -x "$program" ] || { echo "no $program: configure with -DKESTROVA_BENCH=ON and build it" >&2; exit 1; }
if [ -z "${KESTROVA_CLI:-}" ] && [ -x "$build/cli/kestrova-cli" ]; then
    KESTROVA_CLI=$(cd "$build/cli" && pwd)/kestrova-cli
    export KESTROVA_CLI
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case ${SET:-large} in
large)
    for photo in "$samples"/painting-6000x4000.jpg "$samples"/seeding-5312x2988-progressive.jpg; do
        stem=$(basename "$photo" .jpg)
        cp "$photo" "$work/$stem-none.jpg"
        for turn in "rotate 90" "rotate 180" "rotate 270" "flip horizontal" "flip vertical" "transpose" "transverse"; do
            name=$(echo "$turn" | tr ' ' '-')
            # shellcheck disable=SC2086 # the turn is an option and its value
            jpegtran -copy all -$turn -outfile "$work/$stem-$name.jpg" "$photo"
        done
    done
    ;;
mixed)
    command -v convert >/dev/null || { echo "SET=mixed needs ImageMagick's convert" >&2; exit 1; }
    storm=$samples/storm-1920x1280.jpg
    large=$samples/large-2268x1512.jpg
    seeding=$samples/seeding-5312x2988-progressive.jpg
    painting=$samples/painting-6000x4000.jpg
    convert "$storm" -resize '1920x1080!' -quality 90 "$work/01-hd-1920x1080.jpg"
    cp "$storm" "$work/02-storm.jpg"
    jpegtran -copy all -rotate 90 -outfile "$work/03-storm-rotate-90.jpg" "$storm"
    cp "$large" "$work/04-large.jpg"
    jpegtran -copy all -rotate 90 -outfile "$work/05-large-rotate-90.jpg" "$large"
    convert "$large" -resize 200% -quality 95 "$work/06-large-4536x3024.jpg"
    cp "$seeding" "$work/07-seeding-progressive.jpg"
    jpegtran -copy all -outfile "$work/08-seeding-baseline.jpg" "$seeding"
    jpegtran -copy all -rotate 180 -outfile "$work/09-seeding-rotate-180.jpg" "$seeding"
    cp "$painting" "$work/10-painting.jpg"
    jpegtran -copy all -rotate 90 -outfile "$work/11-painting-rotate-90.jpg" "$painting"
    jpegtran -copy all -flip horizontal -outfile "$work/12-painting-flip.jpg" "$painting"
    jpegtran -copy all -progressive -outfile "$work/13-painting-progressive.jpg" "$painting"
    # A detailed 24 MP photo: the painting with grain, 16 MB at quality 92.
    convert "$painting" -attenuate 0.5 +noise Gaussian -quality 92 "$work/14-grain-baseline.jpg"
    jpegtran -copy all -progressive -outfile "$work/15-grain-progressive.jpg" "$work/14-grain-baseline.jpg"
    ;;
small | thumbnails)
    command -v convert >/dev/null || { echo "SET=$SET needs ImageMagick's convert" >&2; exit 1; }
    if [ "$SET" = small ]; then size='640x427!'; else size='800x600!'; fi
    convert "$samples/storm-1920x1280.jpg" -resize "$size" -quality 90 "$work/photo-00001.jpg"
    i=2
    while [ $i -le 5000 ]; do
        cp "$work/photo-00001.jpg" "$work/photo-$(printf %05d $i).jpg"
        i=$((i + 1))
    done
    ;;
folder)
    command -v convert >/dev/null || { echo "SET=folder needs ImageMagick's convert" >&2; exit 1; }
    convert -size 8x8 xc:red "$work/photo.jpg"
    # Copies, not links: each file is one the list must read.
    python3 - "$work" <<'COPY'
import sys
folder = sys.argv[1]
photo = open(folder + "/photo.jpg", "rb").read()
for i in range(100000):
    with open("%s/photo-%06d.jpg" % (folder, i), "wb") as out:
        out.write(photo)
COPY
    rm "$work/photo.jpg"
    ;;
*)
    echo "SET is large, mixed, small, thumbnails or folder" >&2
    exit 1
    ;;
esac
if [ "${SET:-large}" = folder ]; then
    QT_QPA_PLATFORM=offscreen "$program" folder "$work" 100000
elif [ "${SET:-large}" = thumbnails ]; then
    QT_QPA_PLATFORM=offscreen "$program" thumbnails "$work"/*.jpg
else
    QT_QPA_PLATFORM=offscreen "$program" "${PAIRS:-5}" "$work"/*.jpg
fi
