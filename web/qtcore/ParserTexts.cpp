// SPDX-License-Identifier: GPL-3.0-or-later
// The page's parser looks its words up in the catalogue itself
// (CommandLine.cpp), so there is no translator to install.
#include "ParserTexts.h"

void InstallParserTexts()
{}
