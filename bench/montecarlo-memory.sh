#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak resident memory of quadrature-calc's tolerance study (target: at most
# 256 MiB for any inputs the limits allow, and within 2 MiB from 10^3 to
# 10^6 trials):
#   1. the largest study the limits allow (50 sections, 10001 response and
#      tolerance points, 64 threads, 10^7 trials), which runs for days: it is
#      stopped once its peak has not moved for PLATEAU_SECONDS (default 60)
#      after MIN_SECONDS (default 90), or after MAX_SECONDS (default 600);
#   2. trials 10^3, 10^4, 10^5 and 10^6 on one thread (50 sections,
#      SWEEP_POINTS tolerance points, default 65);
#   3. threads 1, 2 and 64 on the widest sweep (50 sections, 10001 tolerance
#      points, 4096 trials: 64 blocks, one for each of 64 threads).
# Peaks are the kernel's (VmHWM while running, /usr/bin/time's maximum
# resident set size for whole runs), in MiB.
# Usage: bench/montecarlo-memory.sh [path/to/quadrature-calc]
set -euo pipefail
cd "$(dirname "$0")/.."

calc=${1:-build/cli/quadrature-calc}
if [[ ! -x $calc ]]; then
    echo "no $calc: build it first (cmake --build build --target quadrature-calc)" >&2
    exit 1
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "/usr/bin/time is needed (package time)" >&2
    exit 1
fi

min_seconds=${MIN_SECONDS:-90}
plateau_seconds=${PLATEAU_SECONDS:-60}
max_seconds=${MAX_SECONDS:-600}
sweep_points=${SWEEP_POINTS:-65}
sample_seconds=5

study=(-n 50 --resistors E96 --tolerance-r 1 --tolerance-c 5 -f json)

mib() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }

# Peak RSS in KiB of one whole run.
peak_kib() {
    /usr/bin/time -f '%M' -o "$tmp/time" "$calc" "$@" >/dev/null
    cat "$tmp/time"
}

tmp=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# 1. The largest study, sampled from /proc until its peak stays put.
largest=("${study[@]}" --points 10001 --mc-points 10001 --threads 64 --trials 10000000)
for topology in polyphase allpass; do
    "$calc" "${largest[@]}" --topology "$topology" >/dev/null &
    pid=$!
    start=$SECONDS
    peak=0
    settled=0
    moved=$start
    while kill -0 "$pid" 2>/dev/null; do
        sleep "$sample_seconds"
        hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
        [[ -z $hwm ]] && hwm=0
        if ((hwm > settled + 1024)); then
            settled=$hwm
            moved=$SECONDS
        fi
        ((hwm > peak)) && peak=$hwm
        elapsed=$((SECONDS - start))
        if ((elapsed >= max_seconds)) ||
            ((elapsed >= min_seconds && SECONDS - moved >= plateau_seconds)); then
            break
        fi
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
    printf 'largest study, %-9s: peak %7s MiB (stopped after %d s; within 1 MiB of it for the last %d s)\n' \
        "$topology" "$(mib "$peak")" "$elapsed" $((SECONDS - moved))
done

# 2. Trials on one thread.
for trials in 1000 10000 100000 1000000; do
    kib=$(peak_kib "${study[@]}" --mc-points "$sweep_points" --threads 1 --trials "$trials")
    printf 'trials %8d, 1 thread, %5d points: peak %7s MiB\n' "$trials" "$sweep_points" "$(mib "$kib")"
done

# 3. Threads on the widest sweep.
for threads in 1 2 64; do
    kib=$(peak_kib "${study[@]}" --mc-points 10001 --threads "$threads" --trials 4096)
    printf 'threads %2d, 4096 trials, 10001 points: peak %7s MiB\n' "$threads" "$(mib "$kib")"
done
