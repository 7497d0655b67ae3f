# SPDX-License-Identifier: GPL-3.0-or-later
# What each check of Kestrova for Windows as a user gets it starts with,
# sourced: Wine quiet and without its .NET and browser installers, a count of
# failed checks, and a scratch folder removed at the end.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
