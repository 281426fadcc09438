#!/usr/bin/env bash
# Renders each manual page with man (no warning allowed) and checks that it
# names every option the program's --help lists, its exit status and examples.
#   check-man-pages.sh MAN-FOLDER PROGRAM...
set -euo pipefail
folder=$1
shift
status=0
for program in "$@"; do
    name=$(basename "$program")
    page=$folder/$name.1
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
    if [ -n "$warnings" ]; then
        echo "$page: man warns: $warnings" >&2
        status=1
    fi
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2> /dev/null)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' EXAMPLES; do
        grep -qx "$section" <<< "$rendered" || { echo "$page: no $section section" >&2; status=1; }
    done
    # Every option of --help (run without a display) heads an entry of OPTIONS.
    headings=$(sed -n '/^OPTIONS$/,/^[A-Z]/p' <<< "$rendered" | grep -E '^ {7}-')
    options=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
    [ -n "$options" ] || { echo "$program --help lists no option" >&2; status=1; }
    for option in $options; do
        grep -qE -- "(^|[ ,])$option([ ,]|$)" <<< "$headings" || { echo "$page: $option is not described" >&2; status=1; }
    done
done
exit $status
