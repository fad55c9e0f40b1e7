#!/usr/bin/env bash
# One design through quadrature-calc as a whole process (start, calculate,
# print, exit), timed by hyperfine over many runs. Target: median <= 30 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages "${PACKAGES_BUILD[@]}" hyperfine python3
configure_and_build app >/dev/null
hyperfine --shell=none --warmup 10 --runs 200 --export-json build/cli-bench.json \
    'build/cli/quadrature-calc -n 50 -l 300 -u 3000 -c 22 -f json'
python3 -c 'import json,statistics; r=json.load(open("build/cli-bench.json"))["results"][0]; print("median %.1f ms (target <= 30 ms)" % (statistics.median(r["times"]) * 1000))'
