#!/usr/bin/env bash
# Completes kestrova-cli command lines with the completion file as bash would.
#   check-completion.sh COMPLETION-FILE
set -euo pipefail
source /usr/share/bash-completion/bash_completion
source "$1"
cd "$(mktemp -d)"
trap 'rm -rf "$PWD"' EXIT
mkdir album
touch a.jpg b.JPEG c.png d.HEIC e.webp f.tiff notes.txt clip.gif

complete_line() { # the words of a command line, the last one being completed
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _kestrova_cli kestrova-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' '
}

expect() { # expected, then the command line
    local want=$1
    shift
    local got
    got=$(complete_line "$@")
    if [ "$got" != "$want" ]; then
        echo "kestrova-cli $*: completed to '$got', not '$want'" >&2
        exit 1
    fi
}

expect '--optimize --output-dir --overwrite ' kestrova-cli --o
expect 'auto auto:high auto:normal auto:small ' kestrova-cli --quality a
expect 'long ' kestrova-cli --side l
expect '--scale --sharpen --side --size --sizes --srgb --suffix ' kestrova-cli --s
expect '--sizes ' kestrova-cli --sizes
expect '' kestrova-cli --sizes ''
expect '--recursive ' kestrova-cli --rec
expect '--keep-dates ' kestrova-cli --k
expect '--trash ' kestrova-cli --tr
expect '--files-from --fill --filter ' kestrova-cli --fi
expect 'attention ' kestrova-cli --gravity a
expect '--name ' kestrova-cli --na
expect '' kestrova-cli --name ''
expect 'album ' kestrova-cli --output-dir ''
expect 'a.jpg album b.JPEG c.png d.HEIC e.webp f.tiff ' kestrova-cli ''
expect '' kestrova-cli --size ''
# Presets by name, from the user's presets folder.
mkdir -p album/.config/kestrova/presets
touch album/.config/kestrova/presets/{Web,Wide,Small}.preset album/.config/kestrova/presets/notes.txt
XDG_CONFIG_HOME=$PWD/album/.config expect 'Web Wide ' kestrova-cli --preset W
echo "completion as expected"
