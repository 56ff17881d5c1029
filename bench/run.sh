#!/usr/bin/env bash
# Builds and runs the benchmarks. Arguments go to Google Benchmark, as in: bench/run.sh --benchmark_filter=Import
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"

build_release ledgerbridge ledgerbridge-bench
exec "$root/build/bin/ledgerbridge-bench" "$@"
