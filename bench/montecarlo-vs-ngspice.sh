#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tolerance study against ngspice's own Monte-Carlo loop on the same
# network and points: the 6-section 300-3000 Hz design (22 nF, ideal sources,
# open load), 1 % resistors and 5 % capacitors drawn uniformly and
# independently, each trial's minimum rejection over 65 log-spaced points.
# ngspice runs the loop its manual shows (alter with sunif in a .control
# dowhile) for 200 trials, scaled to 10,000 from its time per trial (its
# start-up taken off, which favours it); ours runs 10,000 trials on both
# cores. Each side is timed three times and the median kept, in one sitting,
# since only a ratio taken together means anything on a shared machine.
# Target: ours at least 200 times faster. Then the peak memory of 10^6 trials
# above an idle run (target: within 64 MiB).
#   bench/montecarlo-vs-ngspice.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
ensure_packages cmake g++ libeigen3-dev ngspice

build=${1:-build}
ngspice_trials=200
our_trials=10000
memory_trials=1000000
threads=2
rounds=3

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUADRATURE_BUILD_GUI=OFF >/dev/null
fi
nice cmake --build "$build" -j2 --target montecarlo_driver >/dev/null
driver="$build/bench/montecarlo_driver"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t resistors < <("$driver" parts | awk '$1 == "R" {print $2}')
capacitor=$("$driver" parts | awk '$1 == "C" {print $2}')
sections=${#resistors[@]}

# The netlist: nodes n<layer>_<phase>, input pairs tied into ina and inb.
node() { # layer phase
    if [ "$1" -eq 0 ]; then
        if [ "$2" -lt 2 ]; then echo ina; else echo inb; fi
    else
        echo "n$1_$2"
    fi
}
write_netlist() { # trials file
    {
        echo "RC polyphase network, Monte Carlo"
        echo "VA ina 0 DC 0 AC 0.5"
        echo "VB 0 inb DC 0 AC 0.5"
        for ((j = 1; j <= sections; j++)); do
            for k in 0 1 2 3; do
                echo "R${j}_$k $(node $((j - 1)) "$k") $(node "$j" "$k") ${resistors[j - 1]}"
                echo "C${j}_$k $(node $((j - 1)) $(((k + 1) % 4))) $(node "$j" "$k") $capacitor"
            done
        done
        echo ".control"
        echo "define unif(nom, rvar) (nom + (nom*rvar) * sunif(0))"
        echo "let mc_runs = $1"
        echo "let run = 0"
        echo "let figures = unitvec(mc_runs + 1)"
        echo "dowhile run < mc_runs"
        for ((j = 1; j <= sections; j++)); do
            for k in 0 1 2 3; do
                echo "  alter R${j}_$k = unif(${resistors[j - 1]}, 0.01)"
                echo "  alter C${j}_$k = unif($capacitor, 0.05)"
            done
        done
        # 64 points a decade over the one-decade band: 65 points, both edges.
        echo "  ac dec 64 300 3000"
        local o="n${sections}"
        echo "  let cd = v(${o}_0) + j(v(${o}_1)) - v(${o}_2) - j(v(${o}_3))"
        echo "  let ci = v(${o}_0) - j(v(${o}_1)) - v(${o}_2) + j(v(${o}_3))"
        echo "  let figures[run] = vecmin(db(cd/ci))"
        echo "  destroy"
        echo "  let run = run + 1"
        echo "end"
        echo "let done = figures[0,mc_runs - 1]"
        echo "print mean(done)"
        echo "quit"
        echo ".endc"
        echo ".end"
    } >"$2"
}

seconds_of() { # command...: wall seconds
    local start end
    start=$(date +%s%N)
    "$@" >"$work/last.out" 2>&1
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN {printf "%.4f", (e - s) / 1e9}'
}
median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

write_netlist 0 "$work/idle.cir"
write_netlist "$ngspice_trials" "$work/mc.cir"
ngspice -b "$work/mc.cir" >/dev/null 2>&1 # warm the file cache
spice_idle=$(for ((r = 0; r < rounds; r++)); do seconds_of ngspice -b "$work/idle.cir"; echo; done | median)
spice_run=$(for ((r = 0; r < rounds; r++)); do seconds_of ngspice -b "$work/mc.cir"; echo; done | median)
spice_mean=$(awk '/^mean\(done\)/ {print $3}' "$work/last.out")
spice_scaled=$(awk -v t="$spice_run" -v i="$spice_idle" -v n="$ngspice_trials" -v m="$our_trials" \
    'BEGIN {printf "%.3f", (t - i) / n * m}')

"$driver" run "$our_trials" "$threads" >/dev/null # warm up
ours=$(for ((r = 0; r < rounds; r++)); do
    "$driver" run "$our_trials" "$threads" | awk '$1 == "seconds" {print $2}'
done | median)
our_mean=$("$driver" run "$our_trials" "$threads" | awk '$1 == "mean" {print $2}')

echo "network: ${sections} sections, 65 points, 1 % R / 5 % C uniform, independent parts"
awk -v n="$ngspice_trials" -v t="$spice_run" -v i="$spice_idle" -v s="$spice_scaled" \
    -v m="$our_trials" -v f="$spice_mean" 'BEGIN {
    printf "ngspice: %d trials in %.3f s (start-up %.3f s) -> %.2f s per %d trials; mean figure %.2f dB\n",
        n, t, i, s, m, f}'
awk -v m="$our_trials" -v h="$threads" -v o="$ours" -v f="$our_mean" 'BEGIN {
    printf "engine:  %d trials on %d threads in %.4f s; mean figure %.2f dB\n", m, h, o, f}'
awk -v s="$spice_scaled" -v o="$ours" 'BEGIN {printf "ratio:   %.0fx faster (target >= 200x)\n", s / o}'

idle_kib=$("$driver" run 0 "$threads" | awk '$1 == "peak_kib" {print $2}')
full_kib=$("$driver" run "$memory_trials" "$threads" | awk '$1 == "peak_kib" {print $2}')
awk -v i="$idle_kib" -v f="$full_kib" -v n="$memory_trials" \
    'BEGIN {printf "memory:  %d trials peak %.1f MiB, idle %.1f MiB, above idle %.1f MiB (target <= 64 MiB)\n", n, f / 1024, i / 1024, (f - i) / 1024}'
