#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kestrova for Windows packed as a builder with a code-signing certificate
# packs it (packaging/windows/pack.cmake), under Wine on a private X server
# (on_x_server.sh sets WINEPREFIX), with a certificate this test makes itself
# from a certificate authority of its own: once without a timestamp server,
# once with a server of the test's own on loopback (timestamp_server.py) whose
# certificate the same authority issues:
#   check_signing.sh BUILD PACK_SCRIPT MAKENSIS ICON LICENSE VERSION
# Every program and DLL in the zip, the installer, and the uninstaller it
# installs carry a signature that osslsigncode verifies against that
# authority, and with the server a timestamp it verifies too; a key without
# its certificate stops the build, and so does a timestamp server that is
# down, leaving no package behind.
set -euo pipefail
build=$1 pack=$2 makensis=$3 icon=$4 license=$5 version=$6
. "$(dirname "$0")/checks.sh"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Kestrova test authority" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign \
  -keyout "$work/authority.key" -out "$work/authority.pem" 2>/dev/null
# Issues NAME.pem, for the extended key use USE, from the authority.
issue() {
  openssl req -newkey rsa:2048 -nodes -subj "/CN=Kestrova test $1" \
    -keyout "$work/$1.key" -out "$work/$1.csr" 2>/dev/null
  printf '%s\n' keyUsage=critical,digitalSignature "extendedKeyUsage=$2" >"$work/$1.ext"
  openssl x509 -req -in "$work/$1.csr" -CA "$work/authority.pem" -CAkey "$work/authority.key" \
    -CAcreateserial -days 2 -extfile "$work/$1.ext" -out "$work/$1.pem" 2>/dev/null
}
issue signer codeSigning
# A timestamp server's certificate serves for timestamps alone (RFC 3161).
issue timestamper critical,timeStamping

echo 01 >"$work/timestamper.serial"
cat >"$work/timestamper.cnf" <<CONFIG
[tsa]
default_tsa = test_server
[test_server]
serial = $work/timestamper.serial
signer_cert = $work/timestamper.pem
signer_key = $work/timestamper.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256
ess_cert_id_alg = sha256
CONFIG
mkfifo "$work/timestamp_url"
# Starts a timestamp server (going down after ANSWERS, when given) at timestamp_url.
start_timestamp_server() {
  python3 "$(dirname "$0")/timestamp_server.py" "$work/timestamper.cnf" "$@" >"$work/timestamp_url" &
  timestamp_server=$!
  read -r timestamp_url <"$work/timestamp_url" || { echo "FAIL: the timestamp server did not start"; exit 1; }
}
# Until it is waited for, its process keeps its id, even once it has gone down.
stop_timestamp_server() {
  [ -n "$timestamp_server" ] || return 0
  kill "$timestamp_server" 2>/dev/null || true
  wait "$timestamp_server" || true
  timestamp_server=
}
trap 'stop_timestamp_server; rm -rf "$work"' EXIT
start_timestamp_server

# Packs into the folder NAME: NAME/Kestrova.zip and NAME/setup.exe.
pack() {
  cmake -DBUILD="$build" -DSTAGE="$work/$1/stage/Kestrova" -DZIP="$work/$1/Kestrova.zip" \
    -DINSTALLER="$work/$1/setup.exe" -DVERSION="$version" -DICON="$icon" -DLICENSE="$license" \
    -DMAKENSIS="$makensis" -P "$pack" >"$work/$1.log" 2>&1
}
# The certificate is handed over with the chain up to its authority, as a
# certificate bought from one comes.
pack_signed() {
  KESTROVA_SIGNING_CERTIFICATE=$(cat "$work/signer.pem" "$work/authority.pem") \
    KESTROVA_SIGNING_KEY=$(cat "$work/signer.key") pack "$1"
}
# Whether FILE carries what a KIND pack (plain or timestamped) gives it.
# osslsigncode verify succeeds on a timestamp it cannot verify, and on none:
# only its report tells.
verified() {
  osslsigncode verify -CAfile "$work/authority.pem" -TSA-CAfile "$work/authority.pem" \
    -in "$1" >"$work/verify.log" 2>&1 &&
    { [ "$2" = plain ] || grep -q '^Timestamp Server Signature verification: ok' "$work/verify.log"; }
}
signed_as() { [ "$1" = plain ] && echo "signed by the builder's certificate" || echo "signed and timestamped"; }
check_signed() {
  if verified "$1" "$3"; then pass "$2 is $(signed_as "$3")"; else fail "$2 is not $(signed_as "$3"):"; cat "$work/verify.log"; fi
}

if KESTROVA_SIGNING_KEY=$(cat "$work/signer.key") pack alone; then
  fail "a key without its certificate was packed"
elif grep -q 'signing needs both' "$work/alone.log"; then
  pass "a key without its certificate stops the build"
else
  fail "packing with a key alone failed otherwise:"; cat "$work/alone.log"
fi

# Both at once, since makensis compresses on one core.
declare -A packing
pack_signed plain &
packing[plain]=$!
KESTROVA_TIMESTAMP_URL=$timestamp_url pack_signed timestamped &
packing[timestamped]=$!
for kind in plain timestamped; do
  if wait "${packing[$kind]}"; then
    pass "packed with the builder's certificate, $kind"
  else
    fail "packing with a certificate, $kind, failed:"; cat "$work/$kind.log"
  fi
  [ ! -e "$work/$kind/stage/signing" ] && pass "the key is not left in the build" || fail "the key is left in $work/$kind/stage/signing"

  mkdir "$work/$kind/unzipped"
  (cd "$work/$kind/unzipped" && cmake -E tar xf "$work/$kind/Kestrova.zip")
  binaries=0 before=$failures
  while IFS= read -r -d '' binary; do
    binaries=$((binaries + 1))
    verified "$binary" "$kind" ||
      fail "${binary#"$work/$kind/unzipped/"} in the zip is not $(signed_as "$kind"): $(grep -m1 -i 'error\|fail\|not available' "$work/verify.log")"
  done < <(find "$work/$kind/unzipped" \( -name '*.exe' -o -name '*.dll' \) -print0)
  [ "$binaries" -gt 0 ] && [ "$failures" -eq "$before" ] && pass "all $binaries programs and DLLs in the zip are $(signed_as "$kind")"
  check_signed "$work/$kind/setup.exe" "the installer" "$kind"

  # The uninstaller is made inside the installer: it is checked as installed.
  install_dir="C:\\users\\Public\\Kestrova-$kind"
  wine "$work/$kind/setup.exe" /S "/D=$install_dir"
  wineserver --wait
  uninstaller="$(winepath --unix "$install_dir" 2>/dev/null)/uninstall.exe"
  if [ -f "$uninstaller" ]; then check_signed "$uninstaller" "the uninstaller" "$kind"; else fail "the installer installed no uninstaller"; fi
done

# A timestamp server that is down stops the build, which names it, and leaves
# neither a package half made nor the one packed into the folder before: down
# from the start, or once the programs and DLLs are signed and zipped.
stop_timestamp_server
for down in "from the start:plain:" "after the programs and DLLs:timestamped:$binaries"; do
  IFS=: read -r when folder answers <<<"$down"
  [ -z "$answers" ] || start_timestamp_server "$answers"
  if KESTROVA_TIMESTAMP_URL=$timestamp_url pack_signed "$folder"; then
    fail "packed with a timestamp server down $when"
  elif grep -q "with a timestamp from $timestamp_url" "$work/$folder.log"; then
    pass "a timestamp server down $when stops the build, which names it"
  else
    fail "packing with a timestamp server down $when failed otherwise:"; cat "$work/$folder.log"
  fi
  for package in Kestrova.zip setup.exe; do
    [ ! -e "$work/$folder/$package" ] && pass "no $package is left" || fail "$package is left when the build stopped"
  done
  stop_timestamp_server
done

echo "$failures failed"
[ "$failures" -eq 0 ]
