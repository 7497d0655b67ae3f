#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command of this checkout in the kept Debian 13 root that builds
# Kestrova for Windows on a Debian 12 machine, making the root first if it is
# missing (on Debian 13, runs it as it is):
#   in-debian13-root.sh COMMAND [ARGUMENT...]   (as root)
#
# Qt 6.8 for Windows is built with Qt 6.8's own host tools and one MinGW-w64,
# Debian 13's, wherever it is built, so that Debian 12 and 13 make the same
# files. The root is a minimal Debian 13 with what Kestrova for Windows is
# built and tested with (install-deps.sh windows), kept in
# /var/cache/kestrova-debian13 beside the kept Qt. The checkout and
# /var/cache/kestrova are mounted at their own paths in it, in a private
# mount namespace, so that even a run killed half-way leaves nothing mounted
# on the machine; the command runs with no environment but the locale, CI
# and the signing variables (packaging/windows/pack.cmake). The packages'
# downloads are not kept.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD

# On Debian 13 itself the command runs as it is.
if [ "$(. /etc/os-release && echo "$VERSION_ID")" = 13 ]; then
  exec "$@"
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "in-debian13-root.sh makes a Debian root and mounts in it: run it as root." >&2
  exit 1
fi
if [ "${1:-}" != --in-namespace ]; then
  exec unshare --mount --propagation private -- bash "$0" --in-namespace "$@"
fi
shift

root=${KESTROVA_DEBIAN13_ROOT:-/var/cache/kestrova-debian13}
cache=/var/cache/kestrova
if [ ! -x "$root/usr/bin/apt-get" ]; then
  bash scripts/install-deps.sh debian-root
  started=$SECONDS
  rm -rf --one-file-system "$root.new"
  mkdir -p "$(dirname "$root")"
  debootstrap --variant=minbase trixie "$root.new" "${DEBIAN_MIRROR:-http://deb.debian.org/debian}" \
    >"$root.log" 2>&1 || { tail -20 "$root.log" >&2; exit 1; }
  mv "$root.new" "$root"
  rm -f "$root.log"
  echo "in-debian13-root: Debian $(cat "$root/etc/debian_version") root made in $root in $((SECONDS - started)) s" >&2
fi

cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root$checkout" "$root$cache" "$cache"
mount --types proc proc "$root/proc"
mount --types sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount --bind "$checkout" "$root$checkout"
mount --bind "$cache" "$root$cache"

environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 CI="${CI:-}")
for name in DEBIAN_MIRROR KESTROVA_SIGNING_CERTIFICATE KESTROVA_SIGNING_KEY KESTROVA_TIMESTAMP_URL; do
  [ -n "${!name:-}" ] && environment+=("$name=${!name}")
done
chroot "$root" /usr/bin/env --ignore-environment "${environment[@]}" bash -c 'cd "$1" && bash scripts/install-deps.sh windows >&2 && apt-get clean && shift && exec "$@"' \
  in-debian13-root "$checkout" "$@"
