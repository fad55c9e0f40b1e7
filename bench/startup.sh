#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the calculator window against a bare Qt window with the same
# controls: time from start to the first mapped window, and peak memory, under
# Xvfb. Rounds alternate between the two programs, since only a ratio taken in
# one sitting means anything on a shared machine.
#   bench/startup.sh [ROUNDS] [RUNS_PER_ROUND]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

rounds=${1:-5}
runs=${2:-5}
ensure_packages "${PACKAGES_BUILD[@]}" libx11-dev
configure_and_build app >/dev/null

out=build-bench
mkdir -p "$out"
cc -O2 -o "$out/time-to-window" bench/startup/time-to-window.c -lX11
cmake -S bench/startup/baseline-dialog -B "$out/baseline" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/baseline" >/dev/null

display=:97
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display

declare -a base_ms base_mib calc_ms calc_mib
median_of() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for ((r = 1; r <= rounds; r++)); do
    read -r bt bm < <("$out/time-to-window" "$runs" "$out/baseline/baseline-dialog" | awk '/^median/ {print $2, $5}')
    read -r ct cm < <("$out/time-to-window" "$runs" build-app/ui/quadrature | awk '/^median/ {print $2, $5}')
    echo "round $r: baseline $bt ms $bm MiB, quadrature $ct ms $cm MiB"
    base_ms+=("$bt"); base_mib+=("$bm"); calc_ms+=("$ct"); calc_mib+=("$cm")
done
bt=$(printf '%s\n' "${base_ms[@]}" | median_of)
bm=$(printf '%s\n' "${base_mib[@]}" | median_of)
ct=$(printf '%s\n' "${calc_ms[@]}" | median_of)
cm=$(printf '%s\n' "${calc_mib[@]}" | median_of)
echo "median of rounds: baseline $bt ms, $bm MiB; quadrature $ct ms, $cm MiB"
awk -v bt="$bt" -v ct="$ct" -v bm="$bm" -v cm="$cm" \
    'BEGIN {printf "ratio: time %.2fx, memory %.2fx (target <= 1.10x)\n", ct / bt, cm / bm}'
