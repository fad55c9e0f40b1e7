// SPDX-License-Identifier: GPL-3.0-or-later
// The program's resources as data: the two dialog templates, the string table
// and the icon. Their texts are catalogue ids, looked up when shown.
#pragma once

#include "DialogTemplate.h"
#include "resource.h"

class QIcon;

namespace resources {

const framework::DialogTemplate& MainDialogTemplate();  // IDD_MAIN
const framework::DialogTemplate& AboutDialogTemplate(); // IDD_ABOUTBOX

// The string with this number as its catalogue id (English, UTF-8), to be
// shown through catalogue::Tr; empty when there is none.
const char* LoadString(int nID);

// Icon IDR_MAINFRAME in its 16 x 16 and 32 x 32 pictures.
QIcon LoadIcon(int nID);

} // namespace resources
