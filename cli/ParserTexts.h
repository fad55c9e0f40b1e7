// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line parser's own words (its help's headings, its help and
// version options, its refusals) in the language of the catalogue: the
// toolkit asks a translator for them, and this one looks them up in the
// catalogue, so that --help and a mistyped option read in the language chosen.
#pragma once

// Installs the translator into the running QCoreApplication, once.
void InstallParserTexts();
