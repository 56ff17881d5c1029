#!/usr/bin/env bash
# fuzz/run.sh NAME [SECONDS]: builds the fuzzer xls, xlsx, trpt or package under the sanitizers and runs it, for
# ten minutes by default. It starts from the seeds that it gathers from the project's files into
# build-fuzz/NAME/seeds, and its corpus grows in build-fuzz/NAME/corpus, which also takes seeds of your own. An
# input that fails is kept in build-fuzz/NAME; `build-fuzz/bin/NAME_fuzzer FILE` repeats the failure.
#
# fuzz/run.sh --seeds: builds the four fuzzers and runs each once over its gathered seeds, without mutation.
# It fails when a fuzzer does not build or a seed fails, and names each fuzzer that failed.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"

names=(xls xlsx trpt package)
usage() {
    echo "Usage: $0 xls|xlsx|trpt|package [SECONDS]" >&2
    echo "       $0 --seeds" >&2
    exit 2
}

# Adds standard input to the seeds in $1, named by its checksum as libFuzzer names what it finds.
add_seed() {
    cat >"$1/seed"
    mv "$1/seed" "$1/$(sha1sum <"$1/seed" | cut -d' ' -f1)"
}

# The parts of an .xlsx file in the plain form that xlsx_fuzzer.cpp describes.
plain_parts() {
    local part
    unzip -Z1 "$1" | while IFS= read -r part; do
        printf '\n@@ %s\n' "$part"
        unzip -p "$1" "${part//\[/\\[}"
    done
}

# gather_seeds NAME: the project's own files of that kind, afresh, so that a removed file is no longer a seed.
gather_seeds() {
    local name=$1 seeds=$root/build-fuzz/$1/seeds file
    rm -rf "$seeds"
    mkdir -p "$seeds" "$root/build-fuzz/$name/corpus"
    if [ "$name" = package ]; then
        # Without owners and times, so that the package is the same seed on every machine.
        tar -C "$root/config" -c --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner 报表列表 技改报表替换 |
            add_seed "$seeds"
        add_seed "$seeds" <"$root/tests/platform/spreadsheet/fixtures/features.xlsx"
    fi
    find "$root"/{config,tests} -type f -name "*.$name" | while read -r file; do
        add_seed "$seeds" <"$file"
        [ "$name" != xlsx ] || plain_parts "$file" | add_seed "$seeds"
    done
    [ -n "$(ls -A "$seeds")" ] || { echo "no seeds for the $name fuzzer" >&2; exit 1; }
}

build_fuzzers() {
    install_packages build
    install_packages fuzz
    configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DLEDGERBRIDGE_FUZZ=ON -DLEDGERBRIDGE_SANITIZE=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only"
    cmake --build "$root/build-fuzz" --target "${@/%/_fuzzer}" >&2
}

# run_fuzzer NAME LIBFUZZER_OPTION... CORPUS_FOLDER...
run_fuzzer() {
    local name=$1
    shift
    "$root/build-fuzz/bin/${name}_fuzzer" -timeout=30 -artifact_prefix="$root/build-fuzz/$name/" "$@"
}

if [ "${1:-}" = --seeds ]; then
    [ $# -eq 1 ] || usage
    build_fuzzers "${names[@]}"
    failed=()
    for name in "${names[@]}"; do
        gather_seeds "$name"
        run_fuzzer "$name" -runs=0 "$root/build-fuzz/$name/seeds" || failed+=("$name")
    done
    if [ ${#failed[@]} -gt 0 ]; then
        echo "These fuzzers failed on their seeds: ${failed[*]}; the input is kept in build-fuzz/NAME" >&2
        exit 1
    fi
    exit 0
fi

name=${1:-}
seconds=${2:-600}
case $name in xls | xlsx | trpt | package) ;; *) usage ;; esac
[[ $seconds =~ ^[1-9][0-9]*$ && $# -le 2 ]] || usage
build_fuzzers "$name"
gather_seeds "$name"
# What it finds goes into the first folder, the corpus.
run_fuzzer "$name" -max_total_time="$seconds" -print_final_stats=1 \
    "$root/build-fuzz/$name/corpus" "$root/build-fuzz/$name/seeds"
