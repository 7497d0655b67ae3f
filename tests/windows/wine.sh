#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program built for Windows under Wine, as CTest's emulator for the
# Windows build:  wine.sh PREFIX DLL_FOLDERS PROGRAM [ARGUMENT...]
#
# PREFIX is the tests' Wine prefix (made by make_prefix.sh when missing),
# unless WINEPREFIX is set already; DLL_FOLDERS, joined by colons, hold the
# DLLs the program loads (Qt's, the compiler's run time). Wine hands a
# program none of the QT_* variables, but passes WINEQT_* on as QT_*: each is handed on so. The
# program's output goes to a file first, then here: Wine's helper processes
# may keep a pipe open long after the program has ended.
set -uo pipefail
prefix=$1 dll_folders=$2
shift 2

if [ -z "${WINEPREFIX:-}" ]; then
  "$(dirname "$0")/make_prefix.sh" "$prefix" || exit 1
  export WINEPREFIX=$prefix
fi
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=${WINEDEBUG:--all}
path=""
IFS=: read -ra folders <<<"$dll_folders"
for folder in "${folders[@]}"; do
  path+="${path:+;}Z:${folder//\//\\}"
done
export WINEPATH=$path
# QtTest writes to the debugger's channel under Wine unless told otherwise.
export WINEQT_FORCE_STDERR_LOGGING=1
export WINEQT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Qt's offscreen platform finds fonts only where it is told; the Noto faces
# stand in for Windows' own (make_prefix.sh puts them there).
export WINEQT_QPA_FONTDIR=${QT_QPA_FONTDIR:-C:\\offscreen-fonts}
while IFS='=' read -r name _; do
  case $name in
    QT_*) export "WINE$name=${!name}" ;;
  esac
done < <(env)

output=$(mktemp)
trap 'rm -f "$output"' EXIT
wine "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
exit $status
