#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder and checks it:
# its files, its dependencies (from dpkg-shlibdeps) and lintian's verdict.
#   check-deb.sh BUILD-DIR EXPECTED-FILE-LIST
set -euo pipefail
build=$(realpath "$1")
expected=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > cpack.log) || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/kestrova_*.deb)

diff -u "$expected" <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | LC_ALL=C sort)

depends=$(dpkg-deb -f "$deb" Depends)
# The package names, each version requirement dropped.
names=$(sed -E 's/ \([^)]*\)//g; s/, /\n/g' <<< "$depends")
for library in libc6 libstdc++6 libjpeg62-turbo libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 qt6-wayland; do
    grep -qxF "$library" <<< "$names" || { echo "Depends lacks $library: $depends" >&2; exit 1; }
done
# The files that name the programs' full paths name them under /usr.
# Read whole before grep -q looks: a grep that ends at its match would stop
# tar's next block with SIGPIPE, which pipefail counts as a failure.
packaged() { dpkg-deb --fsys-tarfile "$deb" | tar -xO ".$1"; }
grep -qx 'Exec=/usr/bin/kestrova' <<< "$(packaged /usr/share/dbus-1/services/org.kestrova.Kestrova.service)"
grep -qx 'Exec=/usr/libexec/kestrova/kestrova-action 1280 %U' \
    <<< "$(packaged /usr/share/nemo/actions/kestrova-resize-1280.nemo_action)"
grep -qx 'cli=/usr/bin/kestrova-cli' <<< "$(packaged /usr/libexec/kestrova/kestrova-action)"
case "$(dpkg-deb -f "$deb" Recommends)" in *libnotify-bin*) ;; *) echo "the package does not recommend libnotify-bin" >&2; exit 1 ;; esac
section=$(dpkg-deb -f "$deb" Section)
[ "$section" = graphics ] || { echo "Section is '$section', not graphics" >&2; exit 1; }

lintian --fail-on error --tag-display-limit 0 "$deb"
echo "package as expected: Depends: $depends"
