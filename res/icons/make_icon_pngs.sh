#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the icon PNGs in every installed size from quadrature.svg after
# the drawing changes (needs rsvg-convert: apt-get install librsvg2-bin). The
# build turns the 16 and 32 pixel PNGs into the raw pixels the program shows.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" quadrature.svg -o "quadrature-$size.png"
done
