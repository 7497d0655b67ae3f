#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the test command (scripts/test.sh) once more in a fresh minimal Debian 13
# root, made here from Debian's archive and removed at the end: what a learner
# who installs Debian 13 today gets, and a proof that the test command installs
# everything it needs there. As root, from a checkout; it copies the working
# tree, build folders and .git left out.
#
# It runs in a private mount namespace of its own, so that even a run killed
# half-way leaves nothing mounted on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "test-debian13.sh makes a Debian root and mounts in it: run it as root." >&2
  exit 1
fi
if [ "${1:-}" != --in-namespace ]; then
  exec unshare --mount --propagation private -- bash "$0" --in-namespace
fi

bash scripts/install-deps.sh debian-root
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
root=$(mktemp -d /var/tmp/kestrova-debian13.XXXXXX)
# It becomes the root's "/": the tests' unprivileged compositor must get through it.
chmod 755 "$root"
cleanup() {
  umount --recursive "$root" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

started=$SECONDS
debootstrap --variant=minbase trixie "$root" "$mirror" >"$root.debootstrap.log" 2>&1 \
  || { tail -20 "$root.debootstrap.log"; rm -f "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
echo "debian13: Debian $(cat "$root/etc/debian_version") minimal root made in $((SECONDS - started)) s"
echo "debian13: $(chroot "$root" dpkg-query -W | wc -l) packages before the test command installs its own"

mkdir -p "$root/work/kestrova"
tar --create --exclude=./.git --exclude='./build' --exclude='./build-*' --file=- . | tar --extract --directory="$root/work/kestrova" --file=-
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The certificates this machine has node trust besides its own (a proxy's,
# say) are the root's node's too: npm fetches the page's test drivers there.
node_certificates=()
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ]; then
  cp "$NODE_EXTRA_CA_CERTS" "$root/etc/node-extra-ca-certificates.crt"
  node_certificates=(NODE_EXTRA_CA_CERTS=/etc/node-extra-ca-certificates.crt)
fi
# The root a mount point of its own, so that the release checks run in it can
# make their own private mount namespaces there (unshare needs "/" to be one).
mount --bind "$root" "$root"
mount --types proc proc "$root/proc"
mount --types sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"

chroot "$root" /usr/bin/env --ignore-environment PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LANG=C.UTF-8 CI="${CI:-}" "${node_certificates[@]}" bash -c 'cd /work/kestrova && bash scripts/test.sh'
echo "debian13: the test command passed in $((SECONDS - started)) s, the root included"
echo "debian13: $(chroot "$root" dpkg-query -W | wc -l) packages in the root at the end," \
  "$(du -sm "$root/var/cache/apt/archives" | cut -f1) MB of them downloaded by the test command," \
  "$(du -sm --one-file-system "$root" | cut -f1) MB on disk"
