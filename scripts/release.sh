#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes every file a learner downloads into dist/, then checks each file as a
# learner gets it (as root):
#   release.sh                    builds dist/ afresh, then checks it
#   release.sh --check-only DIR   checks the files in DIR alone
# The whole release is made on Debian 12. On Debian 13, release.sh makes and
# checks what that release can make itself: its .deb and the page, checked in
# its own browsers (the test command runs it there, in a fresh Debian 13 root).
# The files: the .deb for Debian 12 and for Debian 13 (built in the kept
# Debian 13 root, scripts/in-debian13-root.sh), the Windows installer and zip
# (scripts/build-windows.sh), the page kestrova.html (scripts/build-web.sh),
# the release notes made from packaging/changelog, and SHA256SUMS of them all.
# Every check says what it proved; a failed one fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: release.sh [--check-only DIR]" >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then
  echo "release.sh installs packages and makes Debian roots: run it as root." >&2
  exit 1
fi
version=$(sed -n 's/^project(Kestrova VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
debian=$(. /etc/os-release && echo "$VERSION_ID")
installer=Kestrova-$version-setup.exe
zip=Kestrova-$version-windows-x64.zip
page=kestrova.html
notes=RELEASE-NOTES.md
if [ "$debian" = 12 ]; then
  debs=("kestrova_${version}+deb12_amd64.deb" "kestrova_${version}+deb13_amd64.deb")
  files=("${debs[@]}" "$installer" "$zip" "$page" "$notes")
else
  debs=("kestrova_${version}+deb${debian}_amd64.deb")
  files=("${debs[@]}" "$page" "$notes")
fi

# The .deb for the Debian this runs on, with the release in its version so
# that both releases' packages can sit side by side, passed by lintian.
make_deb() {
  local out=$1 release=deb$debian build
  build=build-release-$release
  bash scripts/install-deps.sh release
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --parallel 6 >/dev/null
  rm -rf "$build/pack"
  cpack --config "$build/CPackConfig.cmake" -B "$build/pack" -D CPACK_DEBIAN_PACKAGE_VERSION="$version+$release" >/dev/null
  cp "$build/pack/kestrova_$version+${release}_amd64.deb" "$out/"
  lintian --fail-on error,warning "$out/kestrova_$version+${release}_amd64.deb"
}

# The newest entry of packaging/changelog (Debian's format), as Markdown.
release_notes() {
  awk -v version="$version" '
    NR == 1 {
      if ($2 != "(" version ")") { print "packaging/changelog starts with " $2 ", not " version > "/dev/stderr"; exit 1 }
      print "# Kestrova " version; print ""; next
    }
    /^ -- / { sub(/^ -- .*>  /, ""); print ""; print "Released " $0 "."; exit }
    /^  \* / { sub(/^  \* /, "- "); print; next }
    /^    / { sub(/^    /, "  "); print; next }
  ' packaging/changelog
}

build_dist() {
  rm -rf "$dist"
  mkdir -p "$dist"
  step "the .deb for Debian $debian" make_deb "$dist"
  if [ "$debian" = 12 ]; then
    step "the .deb for Debian 13" bash scripts/in-debian13-root.sh bash scripts/release.sh --deb "$dist"
    step "the Windows installer and zip" bash scripts/build-windows.sh
    cp "build-windows/$installer" "build-windows/$zip" "$dist/"
  fi
  step "the page" bash scripts/build-web.sh
  cp "build-web/$page" "$dist/"
  {
    release_notes
    echo
    echo "## Files"
    echo
    if [ "$debian" = 12 ]; then
      echo "- \`${debs[0]}\`, \`${debs[1]}\`: for Debian 12 and 13 (\`apt install ./FILE\`)"
      echo "- \`$installer\`, \`$zip\`: for 64-bit Windows 10 and 11, installed or run from any folder"
    else
      echo "- \`${debs[0]}\`: for Debian $debian (\`apt install ./FILE\`)"
    fi
    echo "- \`$page\`: the drill in a browser, opened from disk"
    echo "- \`SHA256SUMS\`: check the files with \`sha256sum --check --ignore-missing SHA256SUMS\`"
  } >"$dist/$notes"
  (cd "$dist" && sha256sum "${files[@]}" >SHA256SUMS)
}

# Runs a step, its output in a log shown only if it fails, and says how long it took.
step() {
  local what=$1 log started=$SECONDS
  shift
  log=$(mktemp /tmp/kestrova-release.XXXXXX)
  if "$@" >"$log" 2>&1; then
    grep '^\(PASS\|FAIL\|SKIP\):' "$log" || true
    echo "release: $what: done in $((SECONDS - started)) s"
    rm -f "$log"
  else
    cat "$log"
    rm -f "$log"
    echo "release: $what: FAILED after $((SECONDS - started)) s"
    exit 1
  fi
}

check_dist() {
  local file
  for file in "${files[@]}" SHA256SUMS; do
    [ -f "$dist/$file" ] || { echo "FAIL: $dist has no $file"; exit 1; }
  done
  (cd "$dist" && sha256sum --check --quiet SHA256SUMS) || { echo "FAIL: $dist does not match its SHA256SUMS"; exit 1; }
  echo "PASS: $dist has the ${#files[@]} files of release $version, each matching SHA256SUMS"
  local deb
  for deb in "${debs[@]}"; do
    case $deb in
      *+deb12_*) step "the Debian 12 .deb in a fresh Debian 12 root" bash tests/release/check_deb.sh "$dist/$deb" bookworm ;;
      *+deb13_*) step "the Debian 13 .deb in a fresh Debian 13 root" bash tests/release/check_deb.sh "$dist/$deb" trixie ;;
    esac
  done
  [ "$debian" != 12 ] || step "the Windows zip and installer in a fresh Wine prefix" check_windows "$dist"
  step "the page from disk" check_page "$dist/$page"
}

# The Windows checks of the built program's tests, in a Wine prefix made afresh.
check_windows() {
  local dist=$1 prefixes status=0
  bash scripts/install-deps.sh windows
  prefixes=$(mktemp -d /tmp/kestrova-release-wine.XXXXXX)
  bash tests/windows/on_x_server.sh "$prefixes/prefix" bash tests/windows/check_windows_package.sh \
    "$dist/$zip" "$dist/$installer" "$version" || status=$?
  rm -rf "$prefixes"
  return "$status"
}

# The page's tests' browser drivers (tests/web), installed from npm's registry
# into a folder of their own; the browsers are Debian's.
check_page() {
  local page=$1 modules status=0
  bash scripts/install-deps.sh web-test
  modules=$(mktemp -d /tmp/kestrova-release-npm.XXXXXX)
  cp tests/web/package.json tests/web/package-lock.json "$modules/"
  (cd "$modules" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) || status=$?
  [ "$status" -ne 0 ] || KESTROVA_NODE_MODULES=$modules/node_modules node tests/release/page_from_disk.mjs "$page" || status=$?
  rm -rf "$modules"
  return "$status"
}

started=$SECONDS
case "${1:-}" in
  "") dist=$PWD/dist; build_dist; check_dist ;;
  --check-only) [ $# -eq 2 ] || usage; dist=$(realpath "$2"); check_dist ;;
  # Inside the Debian 13 root (build_dist).
  --deb) [ $# -eq 2 ] || usage; make_deb "$2"; exit ;;
  *) usage ;;
esac
echo "release: all checks passed in $((SECONDS - started)) s"
(cd "$dist" && ls -l "${files[@]}" SHA256SUMS)
