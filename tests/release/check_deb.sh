#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A release's .deb as a learner gets it: installed with apt into a fresh
# minimal root of its own Debian release, its dependencies resolved from
# Debian's archive, and the program started there with its window drawn and
# the first line in it (first_line.py). As root:
#   check_deb.sh DEB bookworm|trixie
# The root is made here and removed at the end, in a private mount namespace,
# so that even a run killed half-way leaves nothing mounted on the machine.
set -euo pipefail
if [ "${1:-}" != --in-namespace ]; then
  exec unshare --mount --propagation private -- bash "$0" --in-namespace "$@"
fi
deb=$(realpath "$2") suite=$3
checkout=$(cd "$(dirname "$0")/../.." && pwd)
name=$(basename "$deb")
fail() { echo "FAIL: $name: $*"; exit 1; }

bash "$checkout/scripts/install-deps.sh" debian-root
root=$(mktemp -d "/var/tmp/kestrova-$suite.XXXXXX")
chmod 755 "$root"
# What the session left running in the root (a helper IBus or the bus
# started) is ended by its id first, then the mounts are let go of.
cleanup() {
  local link pid
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}
    pid=${pid%/root}
    [ "$(readlink "$link" 2>/dev/null)" = "$root" ] && kill -KILL "$pid" 2>/dev/null
  done
  for mount in work/kestrova dev sys proc; do
    umount --recursive --lazy "$root/$mount" 2>/dev/null || true
  done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

started=$SECONDS
debootstrap --variant=minbase "$suite" "$root" "${DEBIAN_MIRROR:-http://deb.debian.org/debian}" >"$root.log" 2>&1 \
  || { tail -20 "$root.log"; rm -f "$root.log"; fail "debootstrap $suite"; }
rm -f "$root.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount --types proc proc "$root/proc"
mount --types sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
in_root() {
  chroot "$root" /usr/bin/env --ignore-environment PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
release=$(cat "$root/etc/debian_version")
before=$(in_root dpkg-query -W | wc -l)

cp "$deb" "$root/tmp/$name"
in_root apt-get update -qq >/dev/null
in_root apt-get install -y -qq "/tmp/$name" >"$root/tmp/apt.log" 2>&1 || { cat "$root/tmp/apt.log"; fail "apt-get install"; }
echo "PASS: $name: apt installed it into a fresh minimal Debian $release root ($before packages) with" \
  "$(($(in_root dpkg-query -W | wc -l) - before - 1)) packages from Debian's archive, in $((SECONDS - started)) s"
# What the program and its X platform plug-in link, with nothing but the
# package's own dependencies installed (the checking tools come after).
for binary in /usr/bin/kestrova /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so; do
  missing=$(in_root ldd "$binary" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$binary lacks: $missing"
done
echo "PASS: $name: kestrova and Qt's X platform plug-in find every library they link"

mkdir -p "$root/work/kestrova"
mount --bind -o ro "$checkout" "$root/work/kestrova"
in_root bash /work/kestrova/scripts/install-deps.sh release-check >"$root/tmp/tools.log" 2>&1 \
  || { cat "$root/tmp/tools.log"; fail "installing the checking tools"; }
in_root python3 /work/kestrova/tests/release/first_line.py | sed "s/^\(PASS\|FAIL\): /\1: $name: /"
