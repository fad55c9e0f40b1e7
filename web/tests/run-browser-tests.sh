#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web page and runs the browser tests against the native program:
#   web/tests/run-browser-tests.sh QUADRATURE_CALC
# Skipped (exit 77) only when the web toolchain is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in em++ emcmake node npm /usr/bin/chromium; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is missing; ./test installs emscripten, nodejs, npm and chromium" \
             "(the web toolchain could not be installed here)"
        exit 77
    fi
done
site=$("$root/web/build.sh")
exec node "$root/web/tests/browser_test.js" "$site" "$1"
