#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gathers every text the sources look up into the template, and brings each
# language's catalogue up to date with it (new texts left for the translator,
# texts gone marked obsolete); English is its own ids:
#     po/update.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=po/keywords.sh
. po/keywords.sh
SourceFiles | xgettext_template po/quadrature.pot
msgmerge --quiet --update --backup=none --no-fuzzy-matching po/ru.po po/quadrature.pot
msgmerge --quiet --no-fuzzy-matching po/en.po po/quadrature.pot | msgen --force-po -o po/en.po -
