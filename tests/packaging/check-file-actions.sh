#!/usr/bin/env bash
# Runs the file managers' one-click entry as installed, on photos whose names
# hold spaces, quotes, a newline, a leading dash and markup, given as paths
# (Dolphin) and as file URIs (Nemo): each gets its copy, and the result is told
# in one notification. A photo that cannot be read is named in the report.
#   check-file-actions.sh BUILD-DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Installed under the folder itself, so that the paths the entries name work.
cmake --install "$build" --prefix "$work/prefix" > /dev/null
action=$work/prefix/libexec/kestrova/kestrova-action

# notify-send as the desktop has it, writing down its arguments.
mkdir "$work/bin"
cat > "$work/bin/notify-send" << 'NOTIFY'
#!/bin/sh
printf '%s\0' "$@" >> "$NOTIFICATIONS"
NOTIFY
chmod +x "$work/bin/notify-send"
export NOTIFICATIONS=$work/notifications PATH=$work/bin:$PATH

photos=$work/photos
mkdir "$photos"
names=("holiday photo.jpg" "it's \"quoted\".jpg" $'two\nlines.jpg' "-dash.jpg" "<b>&amp;.jpg" "100%.jpg" "back\\slash.jpg")
for name in "${names[@]}"; do
    convert -size 1601x997 gradient:red-blue "$photos/$name"
done

# The URI of a path, as GIO writes it: bytes outside its safe set as %XX.
uri() {
    local path=$1 out= i c
    for ((i = 0; i < ${#path}; i++)); do
        c=${path:i:1}
        case $c in
        [A-Za-z0-9/._~!\$\&\'\(\)*+,\;=:@-]) out+=$c ;;
        *) out+=$(printf '%%%02X' "'$c") ;;
        esac
    done
    printf 'file://%s' "$out"
}

expect_notification() { # TITLE BODY-PATTERN
    local fields
    mapfile -d '' fields < "$NOTIFICATIONS"
    rm "$NOTIFICATIONS"
    [ "${fields[-2]}" = "$1" ] || { echo "notification titled '${fields[-2]}', not '$1'" >&2; exit 1; }
    grep -qE "$2" <<< "${fields[-1]}" || { echo "notification says '${fields[-1]}'" >&2; exit 1; }
    printf '%s\n' "${fields[@]}" | grep -qx -- '--app-name=Kestrova'
}

# Dolphin hands over paths; here relative ones, so that "-dash.jpg" could be
# taken for an option.
(cd "$photos" && "$action" 1280 "${names[@]}")
expect_notification "Resize copies to 1280 pixels" "^${#names[@]} copies written"
for name in "${names[@]}"; do
    copy=$photos/${name%.jpg}_1280.jpg
    [ "$(identify -format '%wx%h' "$copy")" = 1280x797 ] || { echo "no 1280 copy of '$name'" >&2; exit 1; }
done

# Nemo hands over URIs.
uris=()
for name in "${names[@]}"; do uris+=("$(uri "$photos/$name")"); done
"$action" web "${uris[@]}"
expect_notification "Resize copies for the web" "^${#names[@]} copies written"
for name in "${names[@]}"; do
    copy=$photos/${name%.jpg}_web.jpg
    [ "$(identify -format '%w' "$copy")" = 1600 ] || { echo "no web copy of '$name'" >&2; exit 1; }
    [ "$(stat -c %s "$copy")" -le $((500 * 1024)) ] || { echo "the web copy of '$name' is over 500 KB" >&2; exit 1; }
done

# A file that is not a photo: the action fails and the report names it, its
# markup escaped.
printf 'not a photo' > "$photos/<broken>.jpg"
if "$action" 1280 "$photos/<broken>.jpg" 2> "$work/stderr"; then
    echo "the action succeeded on a broken photo" >&2
    exit 1
fi
expect_notification "Resize copies to 1280 pixels" "&lt;broken&gt;\.jpg"
echo "file manager actions as expected"
