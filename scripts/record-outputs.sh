#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Records what a build shows a user: quadrature-calc's outputs and files for
# two dozen varied runs (every form, every export, tolerances, yield, stock,
# project, report) and the analysis window's texts for three designs. Two
# records, taken before and after a change of the code's structure, are
# compared with `diff -r`:
#     scripts/record-outputs.sh build /tmp/before
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
calc="$build/cli/quadrature-calc"
rm -rf "$out" && mkdir -p "$out/files"
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
cd "$work"

# A stock of measured parts for two sections of 300 .. 3000 Hz on 10 nF.
{
    echo "id,kind,value"
    for i in $(seq 0 59); do
        awk -v i="$i" 'BEGIN { printf "r%d,R,%.1f\n", i, 5000 * 10 ^ (i / 59.0) }'
    done
    for i in $(seq 0 19); do
        awk -v i="$i" 'BEGIN { printf "c%d,C,%.3f\n", i, 9.8 + 0.02 * i }'
    done
} >stock.csv

n=0
run() { # NAME ARGS...: stdout, stderr and the exit status of one run
    local name=$1
    shift
    n=$((n + 1))
    local status=0
    "$calc" "$@" >"$out/$name.out" 2>"$out/$name.err" || status=$?
    echo "$status" >"$out/$name.status"
}

run table
run csv -f csv
run json -f json
run separator -n 5 -l 200 -u 4000 -c 47 -s ,
run series -f json --resistors E96 --capacitors E12 --fit pairs
run nearest --resistors E24 --fit nearest -n 6
run drive -f json --drive single-ended --source-ohm 600 --load-ohm 100000 --load-nf 0.1
run order --order best --taper optimal --capacitors E12 -n 5
run own-capacitors -f json -n 3 --capacitors-nf 10,22,47
run tolerance -f json --tolerance-r 1 --tolerance-c 2 --trials 2000 --seed 3 --threads 2
run matched --tolerance-r 1 --tolerance-c 5 --match both --match-pct 0.2 --trials 1000 --threads 2
run yield -f json -n 4 --tolerance-r 1 --tolerance-c 2 --target 40 --yield 90 --trials 500 --threads 2
run allpass-json -f json --topology allpass --gain-ohm 4700 --opamp-gbw 1000000 --resistors E96
run allpass-table --topology allpass --tolerance-r 1 --trials 500 --threads 2
run digital-json -f json --topology digital --sample-rate 48000 --coefficient-bits 12
run digital-table --topology digital -n 6 --target 60
run digital-files --topology digital --coefficient-bits 16 --header "$out/files/pair.h" \
    --coefficients "$out/files/coefficients.csv"
run spice --spice - --resistors E24
run bom --bom - --tolerance-r 1 --tolerance-c 5 --resistors E24 --capacitors E6
run allpass-spice --topology allpass --spice - --bom "$out/files/allpass-bom.csv"
run response --response - --points 21
run stock -f json -n 2 -c 10 --stock stock.csv --placement "$out/files/placement.csv"
run stock-table -n 2 -c 10 --stock stock.csv --source-ohm 600 --load-ohm 100000
run save-project -n 5 --resistors E48 --tolerance-r 1 --target 45 --save-project "$out/files/saved.zeltarin.json"
run project -f json --project "$out/files/saved.zeltarin.json" --trials 300 --threads 2
run report -n 4 --tolerance-r 1 --trials 300 --threads 2 --report "$out/files/report.html"
run plot -n 4 --plot "$out/files/plot.svg"
run refusal-range --source-ohm -1
run refusal-apply --topology digital --load-ohm 1000
run refusal-yield --yield 90
run refusal-stock --stock /nonexistent.csv
run help --help

QT_QPA_PLATFORM=offscreen "$build/tests/ui_analysis/window_texts" "$out/window.txt" \
    >"$out/window.err" 2>&1 || echo "window_texts failed: $?" >>"$out/window.err"
echo "$n runs and the window's texts recorded in $out"
