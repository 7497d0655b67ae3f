#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kestrova for Windows packed as a builder with a code-signing certificate
# packs it (packaging/windows/pack.cmake), under Wine on a private X server
# (on_x_server.sh sets WINEPREFIX), with a certificate this test makes itself
# from a certificate authority of its own:
#   check_signing.sh BUILD PACK_SCRIPT MAKENSIS ICON LICENSE VERSION
# Every program and DLL in the zip, the installer, and the uninstaller it
# installs carry a signature that osslsigncode verifies against that
# authority; and a key without its certificate stops the build.
set -euo pipefail
build=$1 pack=$2 makensis=$3 icon=$4 license=$5 version=$6
. "$(dirname "$0")/checks.sh"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Kestrova test authority" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign \
  -keyout "$work/authority.key" -out "$work/authority.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=Kestrova test signer" \
  -keyout "$work/signer.key" -out "$work/signer.csr" 2>/dev/null
printf '%s\n' keyUsage=critical,digitalSignature extendedKeyUsage=codeSigning >"$work/signer.ext"
openssl x509 -req -in "$work/signer.csr" -CA "$work/authority.pem" -CAkey "$work/authority.key" \
  -CAcreateserial -days 2 -extfile "$work/signer.ext" -out "$work/signer.pem" 2>/dev/null

pack() {
  cmake -DBUILD="$build" -DSTAGE="$work/stage/Kestrova" -DZIP="$work/Kestrova.zip" \
    -DINSTALLER="$work/setup.exe" -DVERSION="$version" -DICON="$icon" -DLICENSE="$license" \
    -DMAKENSIS="$makensis" -P "$pack" >"$work/pack.log" 2>&1
}
verified() { osslsigncode verify -CAfile "$work/authority.pem" -in "$1" >"$work/verify.log" 2>&1; }
check_signed() {
  if verified "$1"; then pass "$2 is signed by the builder's certificate"; else fail "$2 is not signed:"; cat "$work/verify.log"; fi
}

if KESTROVA_SIGNING_KEY=$(cat "$work/signer.key") pack; then
  fail "a key without its certificate was packed"
elif grep -q 'signing needs both' "$work/pack.log"; then
  pass "a key without its certificate stops the build"
else
  fail "packing with a key alone failed otherwise:"; cat "$work/pack.log"
fi

# The certificate is handed over with the chain up to its authority, as a
# certificate bought from one comes.
if KESTROVA_SIGNING_CERTIFICATE=$(cat "$work/signer.pem" "$work/authority.pem") \
   KESTROVA_SIGNING_KEY=$(cat "$work/signer.key") pack; then
  pass "packed with the builder's certificate"
else
  fail "packing with a certificate failed:"; cat "$work/pack.log"
fi
[ ! -e "$work/stage/signing" ] && pass "the key is not left in the build" || fail "the key is left in $work/stage/signing"

mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$work/Kestrova.zip")
binaries=0 before=$failures
while IFS= read -r -d '' binary; do
  binaries=$((binaries + 1))
  verified "$binary" || fail "${binary#"$work/unzipped/"} in the zip is not signed: $(grep -m1 -i 'error\|fail' "$work/verify.log")"
done < <(find "$work/unzipped" \( -name '*.exe' -o -name '*.dll' \) -print0)
[ "$binaries" -gt 0 ] && [ "$failures" -eq "$before" ] && pass "all $binaries programs and DLLs in the zip are signed"
check_signed "$work/setup.exe" "the installer"

# The uninstaller is made inside the installer: it is checked as installed.
install_dir='C:\users\Public\Kestrova-signed'
wine "$work/setup.exe" /S "/D=$install_dir"
wineserver --wait
uninstaller="$(winepath --unix "$install_dir" 2>/dev/null)/uninstall.exe"
if [ -f "$uninstaller" ]; then check_signed "$uninstaller" "the uninstaller"; else fail "the installer installed no uninstaller"; fi

echo "$failures failed"
[ "$failures" -eq 0 ]
