#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C or C++ file is not formatted by .clang-format, or when a
# source file lacks its licence line. Run by ./test before building.
set -euo pipefail
cd "$(dirname "$0")/.."

# The files are the ones git knows of (tracked or new, not ignored).
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check-sources: not a git work tree, nothing checked" >&2
    exit 0
fi

status=0
mapfile -t code < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' 2>/dev/null)
report=$(mktemp)
if ! clang-format --dry-run --Werror "${code[@]}" 2>"$report"; then
    head -40 "$report" >&2
    echo "Unformatted files: run clang-format -i on them." >&2
    status=1
fi
rm -f "$report"

mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- \
    '*.cpp' '*.h' '*.c' '*.in' '*.cmake' 'CMakeLists.txt' '*.sh' '*.py' run test .ci/run 2>/dev/null)
for file in "${sources[@]}"; do
    if ! head -3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
        echo "$file: no SPDX-License-Identifier line at the top" >&2
        status=1
    fi
done
exit $status
