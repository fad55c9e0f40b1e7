#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The yield search as a builder runs it, timed as whole processes of
# quadrature-calc: 300-3000 Hz, 6 sections of 22 nF, E96 resistors with the
# best fit, 1 % resistors and 5 % capacitors, 10,000 trials per count of
# sections, target 40 dB at 90 % yield, the four matching plans (the search
# tries 4 to 10 sections). Timed beside it, in the same sitting: the plain
# 10,000-trial tolerance study of the same network, and the design alone (the
# start-up). Each is run several times and the median kept, on two threads.
# Goals: the yield search within 1 s, and at most 15 times the plain study.
#   bench/yield-study.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
rounds=${ROUNDS:-7}
calc="$build/cli/quadrature-calc"
[ -x "$calc" ] || { echo "build quadrature-calc first: cmake --build $build --target quadrature-calc" >&2; exit 1; }

common=(-n 6 -l 300 -u 3000 -c 22 --resistors E96 --fit best --tolerance-r 1 --tolerance-c 5
        --trials 10000 --threads 2 -f json)

python3 - "$rounds" "$calc" "${common[@]}" <<'PY'
import json, statistics, subprocess, sys, time
rounds, calc, common = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
runs = {
    "design alone": [calc, "-n", "6", "-l", "300", "-u", "3000", "-c", "22", "-f", "json"],
    "plain study": [calc] + common,
    "yield search": [calc] + common + ["--target", "40", "--yield", "90"],
}
times = {name: [] for name in runs}
outputs = {}
for _ in range(rounds):  # interleaved, so that a busy moment hits all alike
    for name, args in runs.items():
        start = time.perf_counter()
        outputs[name] = subprocess.run(args, check=True, capture_output=True).stdout
        times[name].append(time.perf_counter() - start)
median = {name: statistics.median(t) for name, t in times.items()}
for name in runs:
    print("%-13s median %7.1f ms (of %d)" % (name, median[name] * 1000, rounds))
study = json.loads(outputs["yield search"])["analysis"]["yield_study"]
tried = sum(1 for _ in study["sections"])
plans = ", ".join("%s %s" % (p["match"], p["min_sections"]) for p in study["plans"])
print("counts tried for the plan in use: %d; fewest sections by plan: %s" % (tried, plans))
print("yield search / plain study: %.1f (goal <= 15); whole process %.2f s (goal <= 1 s)"
      % (median["yield search"] / median["plain study"], median["yield search"]))
start = median["design alone"]
print("the same without the start-up: %.1f"
      % ((median["yield search"] - start) / (median["plain study"] - start)))
PY
