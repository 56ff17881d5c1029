#!/usr/bin/env bash
# refuse_files.sh PROGRAM FILE...: gives each file to every import command. Each must end with a message and
# exit status 1, and leave the workspace as it was. A workbook that cannot be opened must be refused with the
# reason that its reader found.
set -euo pipefail
program=$1
shift

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$program" demo "$scratch" >/dev/null 2>&1
run() { "$program" -w "$scratch/workspace" --yes "$@"; }
state() { (cd "$scratch/workspace" && find . -path ./data -prune -o -type f -print0 | sort -z | xargs -0 sha256sum); }

runs=0
failures=0
# refused PHASE COMMAND [OPTION...]
refused() {
    run phase "$1" >/dev/null
    shift
    local file status before
    before=$(state)
    for file in "${files[@]}"; do
        status=0
        run "$@" "$file" >/dev/null 2>"$scratch/message" </dev/null || status=$?
        runs=$((runs + 1))
        if [ "$status" -ne 1 ] || [ ! -s "$scratch/message" ] || [ "$(state)" != "$before" ]; then
            echo "$* $file: exit status $status, no message or a changed workspace"
            failures=$((failures + 1))
        elif grep -q '文件损坏' "$scratch/message" && ! grep -q '^The workbook cannot be opened: ' "$scratch/message"; then
            echo "$* $file: refused without the reason why it cannot be opened"
            failures=$((failures + 1))
        fi
    done
}

files=("$@")
refused 招标 import
refused 招标 import --limit-price
refused 招标 check
refused 招标 import-library
refused 招标 import-intervals
refused 招标 import-materials
refused 招标 import-clarification
refused 招标 import-list
refused 投标 import
refused 评标 import

echo "$((runs - failures)) of $runs imports were refused cleanly"
[ "$failures" -eq 0 ]
