# What the benchmark scripts share; each sources it: . "$root/bench/common.sh"

# require_tools HINT TOOL...: exits 1, naming the first TOOL that is not
# installed (and HINT, how to install it, when not empty).
require_tools() {
    local hint=$1 tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" > /dev/null; then
            echo "$(basename "$0"): $tool is missing${hint:+ ($hint)}" >&2
            exit 1
        fi
    done
}

# sample_batch NAME: sets `work` to a new temporary folder, removed at exit,
# holding batch/ (a copy of the sample photographs in `samples`) and an empty
# out/, and `count` to the number of photos.
sample_batch() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-$1-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/batch" "$work/out"
    cp "$samples"/*.jpg "$work/batch/"
    count=$(ls "$work/batch" | wc -l)
}

# The median of the numbers on standard input, one a line: the middle one, or
# the mean of the two middle ones of an even count (as bench/median.h).
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
