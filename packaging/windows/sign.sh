#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Signs Windows programs and DLLs in place, Authenticode with SHA-256:
#   sign.sh CERTIFICATE KEY FILE...
# CERTIFICATE is the code-signing certificate with the chain up to its
# issuer, KEY its private key, both PEM files; KESTROVA_TIMESTAMP_URL, when
# set, names an RFC 3161 server whose countersignature keeps the signature
# valid after the certificate expires.
set -euo pipefail
certificate=$1 key=$2
timestamp=${KESTROVA_TIMESTAMP_URL:-}
shift 2
# A file that cannot be signed, or timestamped, stops the build.
for file; do
  if ! osslsigncode sign -certs "$certificate" -key "$key" -h sha256 -n Kestrova \
    ${timestamp:+-ts "$timestamp"} -in "$file" -out "$file.signed" >/dev/null; then
    echo "sign.sh: could not sign $file${timestamp:+ with a timestamp from $timestamp} (osslsigncode's reasons above)" >&2
    exit 1
  fi
  mv "$file.signed" "$file"
done
