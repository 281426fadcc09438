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
# Each form of file URI: the photo it names gets its copy, or the URI is
# refused by name and no file is touched.
folder=$work/uris
mkdir -p "$folder/x"
convert -size 40x30 gradient:red-blue "$folder/a b.jpg"
cp "$folder/a b.jpg" "$folder/x/a b.jpg"
while IFS='|' read -r expected uri; do
    uri=${uri//@/$folder}
    rm -f "$folder"/*_1280.jpg "$folder"/x/*_1280.jpg
    status=0
    "$action" 1280 "$uri" 2> "$work/stderr" < /dev/null || status=$?
    copies=$(find "$folder" -name '*_1280.jpg' -printf '%P\n')
    if [ "$expected" = resized ]; then
        [ $status -eq 0 ] && [ "$copies" = "a b_1280.jpg" ] ||
            { echo "'$uri': status $status, copies '$copies', not the copy of 'a b.jpg'" >&2; exit 1; }
        expect_notification "Resize copies to 1280 pixels" "^1 copy written"
    else
        [ $status -eq 1 ] && [ -z "$copies" ] ||
            { echo "'$uri' was not refused: status $status, copies '$copies'" >&2; exit 1; }
        refusal="kestrova-action: \"$uri\" is not a local file URI ($expected)"
        grep -qxF -- "$refusal" "$work/stderr" || { echo "'$uri': no line '$refusal'" >&2; exit 1; }
        expect_notification "Resize copies to 1280 pixels" "is not a local file URI"
    fi
done << 'CASES'
resized|file://@/a%20b.jpg
resized|file://localhost@/a%20b.jpg
resized|FILE://LocalHost@/a%20b.jpg
resized|file:@/a%20b.jpg
resized|File:@/a%20b.jpg
resized|file://@/a%20%62.jpg
it holds %00 or %2F, which no file name can|file://@/a%20b.jpg%00.txt
it holds %00 or %2F, which no file name can|file://@/x%2fa%20b.jpg
it names the computer "otherhost"|file://otherhost@/a%20b.jpg
it names no file|file://
it names no file|file:///
it names no file|file:
it names no file|file:a%20b.jpg
a '%' is not followed by two hexadecimal digits|file://@/a%2
a '%' is not followed by two hexadecimal digits|file://@/a%zz.jpg
it has a query or a fragment|file://@/a%20b.jpg?size=1
not a file: URI|sftp://host@/a%20b.jpg
CASES

# A refused URI among photos: the others get their copies, and the
# notification names it.
rm -f "$folder"/*_1280.jpg
if "$action" 1280 "file://otherhost$folder/a%20b.jpg" "$folder/x/a b.jpg" 2> "$work/stderr"; then
    echo "the action succeeded with a refused URI" >&2
    exit 1
fi
[ -f "$folder/x/a b_1280.jpg" ] || { echo "the photo beside a refused URI got no copy" >&2; exit 1; }
expect_notification "Resize copies to 1280 pixels" "^kestrova-action: \"file://otherhost"

# A folder without photos: the action fails, and says so.
mkdir "$work/none"
convert -size 40x30 gradient:red-blue "$work/none/only.jpeg"
if "$action" 1280 "$work/none" 2> "$work/stderr"; then
    echo "the action succeeded on a folder without photos" >&2
    exit 1
fi
expect_notification "Resize copies to 1280 pixels" "^kestrova-cli: no photo found in \"$work/none\"$"
echo "file manager actions as expected"
