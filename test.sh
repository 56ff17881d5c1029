#!/usr/bin/env bash
# Sets up, builds and runs every test. Arguments go to ctest, as in: ./test.sh -R Scor
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

build_release all
exec ctest --test-dir "$root/build" --parallel "$(nproc)" --output-on-failure --no-tests=error "$@"
