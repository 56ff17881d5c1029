#!/usr/bin/env bash
# Takes a package of two programmes with one project each through every change that its scores rest on. The
# projects are built from the sample's workbooks, with bids whose files are not named after their bidders, and
# 华源 bids in the first project alone. After each change, `show` of every project must hold no stored score;
# then each method scores the package anew, and scripts/recompute_scores.py must agree on every figure.
#
#     scripts/package_scores_walk.sh [FOLDER]     # default: out/package-walk
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
walk="$(realpath -m "${1:-$root/out/package-walk}")"
inputs="$root/out/inputs"

[ -f "$inputs/招标工程量清单.xlsx" ] || "$root/run.sh" >/dev/null
"$root/run.sh" --help >/dev/null  # builds the host when it is not up to date
rm -rf "$walk"
mkdir -p "$walk/first" "$walk/second" "$walk/third"
workspace="$walk/workspace"

first=青禾110kV变电站新建工程
second=白沙110kV变电站新建工程
third=白沙110kV变电站扩建工程
huayuan=华源电力建设有限公司
dongling=东岭送变电工程有限公司
hengtong=恒通电力工程有限公司
mingchuan=明川电力建设有限公司
yuantai=远泰送变电工程有限公司

lb() { "$root/build/bin/ledgerbridge" -w "$workspace" "$@" >>"$walk/commands.log" 2>&1 || {
    echo "failed: ledgerbridge $*"
    tail -5 "$walk/commands.log"
    exit 1
}; }
recompute_args=(--project "$first=$walk/first" --project "$second=$walk/second")
rejected=()

# A bid under a name of its own: FOLDER FILE SOURCE BIDDER [PROJECT]
bid() {
    cp "$inputs/$3" "$walk/$1/$2"
    recompute_args+=(--bidder "${2%.*}=$4")
    lb -p "${5:-$1}" import "$walk/$1/$2" --bidder "$4" --yes
}

lb init
lb add-programme 标包类型=变电施工 包号=包1 工程名称=青禾110kV输变电工程 工程性质=输变电工程
lb add-project "$first"
lb add-programme 标包类型=变电施工 包号=包1 工程名称=白沙110kV输变电工程 工程性质=输变电工程
lb add-project "$second"
for folder in first second; do cp "$inputs/招标工程量清单.xlsx" "$walk/$folder/"; done
# The list names the first project; the second takes it all the same.
lb -p 1 import "$walk/first/招标工程量清单.xlsx"
lb -p 2 import "$walk/second/招标工程量清单.xlsx" --yes
cp "$inputs/关键清单.xlsx" "$inputs/随机清单.tar" "$walk/first/"
lb import-list "$walk/first/关键清单.xlsx"
lb import-list "$walk/first/随机清单.tar"
lb phase 评标
bid first 投标甲.xlsx "$huayuan.xlsx" "$huayuan" 1
bid first 投标乙.xlsx "$dongling.xlsx" "$dongling" 1
bid first 投标丙.xls "$hengtong.xls" "$hengtong" 1
bid first 投标丁.xlsx "$mingchuan.xlsx" "$mingchuan" 1
# Other prices in the second project: the bids of other bidders, under these bidders' names.
bid second 第二工程投标1.xlsx 远泰送变电工程有限公司.xlsx "$dongling" 2
bid second 第二工程投标2.xls 正阳电力工程有限公司.xls "$hengtong" 2
bid second 第二工程投标3.xlsx 凯瑞电力建设有限公司.xlsx "$mingchuan" 2

faults=0
# Every project's `show`, searched for what a run stores.
check_cleared() {
    local count
    count=$("$root/build/bin/ledgerbridge" -w "$workspace" show --json | /usr/bin/python3 -c '
import json, sys
stored = {"比例得分", "基准价", "基准合价", "清单权重", "得分", "评分方法"}
found = []
def walk(value, where):
    if isinstance(value, dict):
        for key, inner in value.items():
            if key in stored or key.endswith("_得分") or key.endswith("_基准合价"):
                found.append(where + key)
            walk(inner, where)
    elif isinstance(value, list):
        for inner in value:
            walk(inner, where)
for project in json.load(sys.stdin)["projects"]:
    walk(project, "project " + str(project["number"]) + ": ")
for entry in sorted(set(found)):
    print(entry)
print(len(found))' | tee "$walk/show.txt" | tail -1)
    if [ "$count" != 0 ]; then
        echo "  show holds $count stored figures of the earlier run:"
        head -5 "$walk/show.txt" | sed 's/^/    /'
        faults=$((faults + 1))
    else
        echo "  show: no stored score in any project"
    fi
}

score_all() {
    local method
    for method in 平均价法 最低价法 区间平均价法; do
        mkdir -p "$walk/reports"
        lb export-scores --method "$method" -o "$walk/reports/" --yes
        if ! /usr/bin/python3 "$root/scripts/recompute_scores.py" "$walk/reports/评分报告.zip" --method "$method" \
            --params "$root/config/scoring/parameters.xml" "${recompute_args[@]}" "${rejected[@]}" \
            >"$walk/recompute.txt"; then
            faults=$((faults + 1))
        fi
        sed 's/^/  /' "$walk/recompute.txt" | head -6
    done
}

step() {
    echo "== $1"
    shift
    lb "$@"
    check_cleared
}

echo "== the package as built"
score_all
step "-p 2 add-bidder $huayuan, who has no bid there" -p 2 add-bidder "$huayuan"
score_all
step "-p 2 remove-bidder $huayuan" -p 2 remove-bidder "$huayuan"
score_all
step "-p 2 rejects $dongling" -p 2 set --bidder "$dongling" 是否否决=1 备注=资质不符
rejected=(--rejected "$second=$dongling")
score_all
step "-p 2 lets $dongling in again" -p 2 set --bidder "$dongling" 是否否决=0
rejected=()
score_all
lb phase 招标
step "-p 2 imports its tender list again" -p 2 import "$walk/second/招标工程量清单.xlsx" --yes
lb phase 评标
score_all
echo "== -p 1 imports a bid of $yuantai"
bid first 投标戊.xlsx "$yuantai.xlsx" "$yuantai" 1
check_cleared
score_all
step "-p 1 remove-bidder $yuantai" -p 1 remove-bidder "$yuantai"
rm "$walk/first/投标戊.xlsx"
score_all
step "the key list imported again" import-list "$walk/first/关键清单.xlsx"
score_all
step "set --programme 2 包号=包2: the package splits" set --programme 2 包号=包2
score_all
step "set --programme 2 包号=包1" set --programme 2 包号=包1
score_all
step "set --programme 2 标包类型=线路施工" set --programme 2 标包类型=线路施工
score_all
step "set --programme 2 标包类型=变电施工" set --programme 2 标包类型=变电施工
score_all
step "add-project $third to programme 2" add-project "$third" --programme 2
recompute_args+=(--project "$third=$walk/third")
score_all
step "add-programme of the same package" add-programme 标包类型=变电施工 包号=包1 工程名称=红岩110kV输变电工程
score_all

echo
if [ "$faults" = 0 ]; then echo "every check agreed"; else echo "$faults checks failed"; fi
[ "$faults" = 0 ]
