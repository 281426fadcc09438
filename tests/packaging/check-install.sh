#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there: the
# list of files, the desktop entry and its D-Bus service, the file managers'
# entries, the AppStream data and the icons' sizes.
#   check-install.sh BUILD-DIR EXPECTED-FILE-LIST
set -euo pipefail
build=$1
expected=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" --prefix /usr > /dev/null
diff -u "$expected" <(cd "$root" && find . -type f -o -type l | sed 's/^\.//' | LC_ALL=C sort)

desktop-file-validate "$root/usr/share/applications/org.kestrova.Kestrova.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.kestrova.Kestrova.metainfo.xml"
grep -qx 'Exec=kestrova %F' "$root/usr/share/applications/org.kestrova.Kestrova.desktop"
# The newest release the AppStream data names is this version.
version=$("$root/usr/bin/kestrova-cli" --version | cut -d' ' -f2)
grep -m1 '<release ' "$root/usr/share/metainfo/org.kestrova.Kestrova.metainfo.xml" | grep -qF "version=\"$version\"" ||
    { echo "the AppStream data's newest release is not $version" >&2; exit 1; }

# One window: the desktop starts the program over D-Bus, by the name the entry
# is installed under, and D-Bus finds the program by its full path.
desktop_entry=$root/usr/share/applications/org.kestrova.Kestrova.desktop
grep -qx 'DBusActivatable=true' "$desktop_entry"
service=$root/usr/share/dbus-1/services/org.kestrova.Kestrova.service
[ "$(sed -n 1p "$service")" = "[D-BUS Service]" ]
grep -qx 'Name=org.kestrova.Kestrova' "$service"
grep -qx 'Exec=/usr/bin/kestrova' "$service"

# Every program a file manager entry starts is installed, by its full path
# (the files name the installation's own paths) or found on PATH as kestrova.
check_exec() { # FILE
    local program
    while IFS= read -r program; do
        case $program in
        kestrova) ;;
        /*) [ -x "$root$program" ] || { echo "$1 starts $program, which is not installed" >&2; exit 1; } ;;
        *) echo "$1 starts $program, not by its full path" >&2; exit 1 ;;
        esac
    done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$1")
}

# Dolphin's service menu: desktop-file-validate knows only the freedesktop
# types, so the menu is checked as the application entry KIO reads it as (its
# groups, keys, actions and Exec quoting); the photos go as paths (%F).
servicemenu=$root/usr/share/kio/servicemenus/org.kestrova.Kestrova.desktop
grep -qx 'Type=Service' "$servicemenu"
sed 's/^Type=Service$/Type=Application\nExec=kestrova/' "$servicemenu" > "$root/servicemenu.desktop"
desktop-file-validate "$root/servicemenu.desktop"
rm "$root/servicemenu.desktop"
[ "$(grep -c '^Exec=.* %F$' "$servicemenu")" = 3 ]
check_exec "$servicemenu"

# Nemo's actions, with the keys Nemo requires before it shows one; the photos
# go as file URIs in double quotes, which Nemo's splitting cannot cut.
for action in "$root"/usr/share/nemo/actions/*.nemo_action; do
    [ "$(grep -v '^#' "$action" | sed -n 1p)" = "[Nemo Action]" ]
    for key in Name Exec Selection Mimetypes; do
        grep -q "^$key=." "$action" || { echo "$action has no $key" >&2; exit 1; }
    done
    grep -qx 'Quote=double' "$action"
    grep -q '^Exec=.* %U$' "$action"
    check_exec "$action"
done
grep -qx 'Name=Resize with Kestrova' "$root/usr/share/nemo/actions/kestrova-resize.nemo_action"
grep -qx 'Name=Resize copies to 1280 pixels' "$root/usr/share/nemo/actions/kestrova-resize-1280.nemo_action"
grep -qx 'Name=Resize copies for the web' "$root/usr/share/nemo/actions/kestrova-resize-web.nemo_action"

for png in "$root"/usr/share/icons/hicolor/*x*/apps/*.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    file "$png" | grep -q "PNG image data, ${size/x/ x }," || { echo "$png is not a ${size} PNG" >&2; exit 1; }
done
echo "installed files as expected"
