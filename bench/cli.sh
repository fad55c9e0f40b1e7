#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quadrature-calc as a whole process (start, calculate, print, exit), timed by
# hyperfine over many runs: one design (target: median <= 30 ms), and one
# analysis of 6 sections with E96 resistors and a tolerance study of 10000
# trials (a figure to watch, no target).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages "${PACKAGES_BUILD[@]}" hyperfine python3
configure_and_build app >/dev/null
hyperfine --shell=none --warmup 10 --runs 200 --export-json build/cli-bench.json \
    'build/cli/quadrature-calc -n 50 -l 300 -u 3000 -c 22 -f json'
hyperfine --shell=none --warmup 3 --runs 30 --export-json build/cli-analysis-bench.json \
    'build/cli/quadrature-calc -n 6 --resistors E96 --tolerance-r 1 --tolerance-c 5 --trials 10000 -f json'
python3 - <<'PY'
import json, statistics
def median_ms(path):
    return statistics.median(json.load(open(path))["results"][0]["times"]) * 1000
print("design:   median %.1f ms (target <= 30 ms)" % median_ms("build/cli-bench.json"))
print("analysis: median %.1f ms (6 sections, E96, 10000 trials)" % median_ms("build/cli-analysis-bench.json"))
PY
