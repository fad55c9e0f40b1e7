#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web page into build-web/site/: the rooms without Qt compiled with
# em++ (incremental and parallel, through ccache), the page's files and its
# pinned npm dependencies beside them. Run from anywhere; prints the folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUADRATURE_WEB_BUILD:-$root/build-web}
# Debian's emscripten needs Debian's acorn and the other Node modules there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# emscripten builds its libraries (libc, libc++) into its cache on first use;
# where Debian's cache folder is not ours to write, one beside the build.
emcache=$(NODE_PATH=$NODE_PATH em-config CACHE 2>/dev/null || true)
if [ -z "$emcache" ] || [ ! -w "$emcache" ]; then
    export EM_CACHE=$build/em-cache
fi
export CCACHE_BASEDIR=$root CCACHE_DIR=${CCACHE_DIR:-$HOME/.ccache}
# The pinned npm packages (the chart library, the tests' browser driver).
if [ ! -d "$root/web/node_modules" ] || [ "$root/web/package-lock.json" -nt "$root/web/node_modules" ]; then
    (cd "$root/web" && npm ci --no-audit --no-fund >&2)
    touch "$root/web/node_modules"
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/CMakeCache.txt" ]; then
    emcmake cmake -S "$root" -B "$build" -DQUADRATURE_WEB=ON -DCMAKE_BUILD_TYPE=Release \
        "${launcher[@]}" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" -- -k >&2
echo "$build/site"
