#!/usr/bin/env bash
# Sets up, builds and runs the host program with the arguments; without any, runs the sample tender into out/.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

build_release ledgerbridge sheet-probe qt_windows
[ $# -gt 0 ] || set -- demo "$(realpath --relative-base=. "$root/out")"
exec "$root/build/bin/ledgerbridge" "$@"
