#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there: the
# list of files, the desktop entry, the AppStream data and the icons' sizes.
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

for png in "$root"/usr/share/icons/hicolor/*x*/apps/*.png; do
    size=$(basename "$(dirname "$(dirname "$png")")")
    file "$png" | grep -q "PNG image data, ${size/x/ x }," || { echo "$png is not a ${size} PNG" >&2; exit 1; }
done
echo "installed files as expected"
