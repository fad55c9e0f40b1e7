#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C or C++ file is not formatted by .clang-format, when a source
# file lacks its licence line, or when the rooms that compute a figure call
# the standard library's elementary functions instead of the shared ones
# (maths/). Run by ./test before building. Third-party code (a third_party/
# folder, under its own licence file) is kept as it came and not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

# The files are the ones git knows of (tracked or new, not ignored).
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check-sources: not a git work tree, nothing checked" >&2
    exit 0
fi

status=0
ours=(':!:*third_party/*')
mapfile -t code < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' "${ours[@]}" 2>/dev/null)
report=$(mktemp)
if ! clang-format --dry-run --Werror "${code[@]}" 2>"$report"; then
    head -40 "$report" >&2
    echo "Unformatted files: run clang-format -i on them." >&2
    status=1
fi
rm -f "$report"

mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- \
    '*.cpp' '*.h' '*.c' '*.in' '*.cmake' 'CMakeLists.txt' '*.sh' '*.py' run test .ci/run "${ours[@]}" 2>/dev/null)
for file in "${sources[@]}"; do
    if ! head -3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
        echo "$file: no SPDX-License-Identifier line at the top" >&2
        status=1
    fi
done
for folder in $(git ls-files --cached --others --exclude-standard -- '*third_party/*' 2>/dev/null |
                  sed -E 's|(.*third_party/[^/]+)/.*|\1|' | sort -u); do
    if [ ! -f "$folder/COPYRIGHT" ] && [ ! -f "$folder/LICENSE" ]; then
        echo "$folder: third-party code without its COPYRIGHT or LICENSE file" >&2
        status=1
    fi
done

# Every figure the programs and the web page show is computed with the one
# maths library, so that both builds round it the same way to the last bit:
# exp, log, pow, the trigonometric functions, hypot, and the complex abs, arg,
# norm, polar and exp go through maths::. std::abs is refused too (std::fabs
# for a double, maths::Abs for a complex), since the two look alike. Complex
# division with / is not found by a pattern: maths::Divide. Calls are
# written qualified (std::exp), as everywhere in the code.
functions='exp|exp2|expm1|log|log2|log10|log1p|pow|sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh'
functions+='|asinh|acosh|atanh|hypot|cbrt|erf|erfc|lgamma|tgamma|abs|arg|norm|polar|proj'
rooms=(calc analysis forms present export cli ui/analysis)
if git grep --untracked -nE "(^|[^[:alnum:]_])(std)?::($functions)[fl]?[[:space:]]*\\(" -- "${rooms[@]/%//*.cpp}" \
       "${rooms[@]/%//*.h}" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|\*|/\*)' >&2; then
    echo "Elementary functions called outside maths/: use maths::Exp, maths::Abs ... (maths/Maths.h)." >&2
    status=1
fi
exit $status
