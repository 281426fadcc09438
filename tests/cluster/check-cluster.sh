#!/usr/bin/env bash
# Runs the README's recipe for a photo tree on several machines, as written but
# for its hosts and folders: a throwaway sshd on the loopback address, with a
# key made here, stands for two machines (two ssh logins to this one), GNU
# parallel hands blocks of names to them and to this machine, and the output
# tree must equal what one kestrova-cli writes. Skips (77) when sshd or GNU
# parallel is missing or sshd cannot start here.
#   check-cluster.sh KESTROVA-CLI README
set -euo pipefail
cli=$(realpath "$1")
readme=$2

skip() {
    echo "SKIPPED: $*"
    exit 77
}
sshd=$(command -v sshd || echo /usr/sbin/sshd)
[ -x "$sshd" ] || skip "no sshd here (scripts/install-deps --cluster installs openssh-server)"
parallel --version 2> /dev/null | grep -q '^GNU parallel' ||
    skip "no GNU parallel here (scripts/install-deps --cluster installs it)"

work=$(mktemp -d)
sshd_pid=
cleanup() {
    [ -z "$sshd_pid" ] || kill "$sshd_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Run as root, sshd wants its privilege separation folder, which the system's
# service makes when it starts.
if [ "$(id -u)" = 0 ] && [ ! -d /run/sshd ]; then
    mkdir -m 755 /run/sshd 2> /dev/null || skip "sshd's folder /run/sshd cannot be made"
fi

ssh-keygen -q -t ed25519 -N '' -C kestrova-test-host -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -C kestrova-test-client -f "$work/client_key"
cp "$work/client_key.pub" "$work/authorized_keys"
user=$(id -un)

# The logins find kestrova-cli as an installed one would be found, on PATH.
start_sshd() { # PORT
    cat > "$work/sshd_config" << CONFIG
ListenAddress 127.0.0.1
Port $1
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
AllowUsers $user
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PidFile none
SetEnv PATH=$(dirname "$cli"):/usr/local/bin:/usr/bin:/bin
CONFIG
    "$sshd" -D -e -f "$work/sshd_config" 2> "$work/sshd.log" &
    sshd_pid=$!
    # Until it listens or ends.
    for _ in $(seq 200); do
        grep -q 'Server listening' "$work/sshd.log" && return 0
        kill -0 "$sshd_pid" 2> /dev/null || break
        sleep 0.05
    done
    kill "$sshd_pid" 2> /dev/null || true
    wait "$sshd_pid" 2> /dev/null || true
    sshd_pid=
    return 1
}
port=
for _ in 1 2 3 4 5; do
    candidate=$((20000 + RANDOM % 40000))
    if start_sshd "$candidate"; then
        port=$candidate
        break
    fi
done
[ -n "$port" ] || skip "sshd cannot start here: $(tail -n 3 "$work/sshd.log" | tr '\n' ' ')"

cat > "$work/ssh_config" << CONFIG
Host kestrova-host1 kestrova-host2
    HostName 127.0.0.1
    Port $port
    User $user
    IdentityFile $work/client_key
    IdentitiesOnly yes
    UserKnownHostsFile $work/known_hosts
    StrictHostKeyChecking yes
    BatchMode yes
    LogLevel ERROR
CONFIG
echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$work/host_key.pub")" > "$work/known_hosts"
ssh -F "$work/ssh_config" kestrova-host1 true ||
    skip "no login over the test's sshd: $(tail -n 3 "$work/sshd.log" | tr '\n' ' ')"

# A photo tree of 450 small photos in nested folders (names with spaces too):
# three blocks of 200 names, one for each of the three machines.
photos=$work/photos
mkdir -p "$photos/2024/summer trip" "$photos/2024/winter" "$photos/scans"
convert -size 41x29 gradient:red-blue "$work/a.jpg"
convert -size 29x41 plasma:fractal -seed 7 "$work/b.jpg" 2> /dev/null || convert -size 29x41 xc:green "$work/b.jpg"
convert -size 37x37 pattern:checkerboard "$work/c.jpg"
folders=("2024/summer trip" "2024/winter" "scans" ".")
sources=(a b c)
for ((i = 1; i <= 450; i++)); do
    cp "$work/${sources[i % 3]}.jpg" "$photos/${folders[i % 4]}/photo $i.JPG"
done

# The recipe, from the README's section, with this machine's hosts and folders.
recipe=$(awk '/^### A very large photo tree on several machines/ { section = 1 }
              section && /^```sh/ { block = 1; next }
              block && /^```/ { exit }
              block { print }' "$readme")
for placeholder in /srv/photos /srv/small host1,host2; do
    grep -qF "$placeholder" <<< "$recipe" || { echo "the README's recipe has no $placeholder: $recipe" >&2; exit 1; }
done
recipe=${recipe//\/srv\/photos/$photos}
recipe=${recipe//\/srv\/small/$work/cluster}
recipe=${recipe//host1,host2/kestrova-host1,kestrova-host2}
echo "$recipe"

mkdir -p "$work/parallel"
touch "$work/parallel/will-cite"
PATH=$(dirname "$cli"):$PATH PARALLEL_HOME=$work/parallel PARALLEL_SSH="ssh -F $work/ssh_config" \
    PARALLEL="--joblog $work/joblog" bash -euo pipefail -c "$recipe" > "$work/recipe.log"

# Each of the three machines resized a block.
cat "$work/joblog"
for host in kestrova-host1 kestrova-host2 :; do
    awk -F'\t' -v host="$host" 'NR > 1 && $2 == host && $7 == 0 { found = 1 } END { exit !found }' "$work/joblog" ||
        { echo "no block was resized on $host" >&2; exit 1; }
done

# One kestrova-cli on the same tree writes the same files.
(cd "$photos" && find . -iname '*.jpg' -print0 | "$cli" -0 --files-from - --output-dir "$work/single" > /dev/null)
[ "$(find "$work/single" -type f | wc -l)" = 450 ] || { echo "one kestrova-cli did not write 450 files" >&2; exit 1; }
diff -r "$work/single" "$work/cluster"
echo "the recipe's tree equals one kestrova-cli's"
