#!/usr/bin/env bash
# fuzz/run.sh NAME [SECONDS]: builds the fuzzer xls, xlsx, trpt or package under the sanitizers and runs it, for
# ten minutes by default. Its corpus grows in build-fuzz/NAME/corpus, which also takes seeds of your own. An input
# that fails is kept in build-fuzz/NAME; `build-fuzz/bin/NAME_fuzzer FILE` repeats the failure.
set -euo pipefail
source "$(dirname "$0")/../scripts/setup.sh"

name=${1:-}
seconds=${2:-600}
if [[ ! -f $root/fuzz/${name}_fuzzer.cpp || ! $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "Usage: $0 xls|xlsx|trpt|package [SECONDS]" >&2
    exit 2
fi
folder=$root/build-fuzz/$name
corpus=$folder/corpus

# Adds standard input to the corpus, named by its checksum as libFuzzer names what it finds.
add_seed() {
    cat >"$folder/seed"
    mv "$folder/seed" "$corpus/$(sha1sum <"$folder/seed" | cut -d' ' -f1)"
}

# The parts of an .xlsx file in the plain form that xlsx_fuzzer.cpp describes.
plain_parts() {
    local part
    unzip -Z1 "$1" | while read -r part; do
        printf '\n@@ %s\n' "$part"
        unzip -p "$1" "${part//\[/\\[}"
    done
}

seed_corpus() {
    local file
    mkdir -p "$corpus"
    if [ "$name" = package ]; then
        tar -C "$root/config" -c 报表列表 技改报表替换 | add_seed
        add_seed <"$root/tests/platform/spreadsheet/fixtures/features.xlsx"
    fi
    find "$root"/{config,tests} -type f -name "*.$name" | while read -r file; do
        add_seed <"$file"
        [ "$name" != xlsx ] || plain_parts "$file" | add_seed
    done
}

install_packages build
install_packages fuzz
configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DLEDGERBRIDGE_FUZZ=ON -DLEDGERBRIDGE_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only"
cmake --build "$root/build-fuzz" --target "${name}_fuzzer" >&2
seed_corpus
exec "$root/build-fuzz/bin/${name}_fuzzer" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$folder/" "$corpus"
