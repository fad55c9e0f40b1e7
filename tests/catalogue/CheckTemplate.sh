#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The template holds exactly the texts the sources look up: gathered afresh
# with the keywords po/update.sh uses, the two sets of ids are the same.
set -euo pipefail
cd "$1"
. po/keywords.sh
fresh=$(mktemp --suffix=.pot)
trap 'rm -f "$fresh"' EXIT
SourceFiles | xgettext_template "$fresh"
if ! msgcmp --use-untranslated --use-fuzzy po/quadrature.pot "$fresh" ||
    ! msgcmp --use-untranslated --use-fuzzy "$fresh" po/quadrature.pot; then
    echo "po/quadrature.pot is out of date with the sources: run po/update.sh" >&2
    exit 1
fi
