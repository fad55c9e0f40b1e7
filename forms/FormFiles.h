// SPDX-License-Identifier: GPL-3.0-or-later
// The files a form writes of a study besides the response CSV, each as a
// description the front ends make their options and menu items from: the command
// line offers --<key> for every key of any form, the window a menu item for
// each, enabled where the form shown writes it.
#pragma once

#include "FormWords.h"
#include "TolerancePlan.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace forms {

class FormStudy;
class NetworkForm;

// The tolerance plan only a bill of materials uses (each part's grade).
using FileWriter = std::string (*)(const FormStudy& study,
                                   const std::optional<analysis::TolerancePlan>& tolerance);

struct FileExport
{
    std::string_view key;      // the command line's option and the file's name: "spice"
    std::string_view fileName; // the window's suggested name: "quadrature.cir"
    Text fileType;             // the window's file filter: its name ...
    std::string_view patterns; // ... and the names it shows: "*.cir *.sp"
    Text help;                 // the command line's option help
    Text lacking;              // what a form without it lacks: "which has no netlist"
    Text menu;                 // the window's menu item
    Text saveTitle;            // the window's save dialog
    // The file's text of a study of the form that lists it.
    FileWriter write = nullptr;
};

// The netlist for ngspice and the bill of materials, as an analog form
// writes them.
FileExport NetlistFile(FileWriter write);
FileExport BomFile(FileWriter write);

// The form's file of that key; nullptr when it writes none.
const FileExport* FindFile(const NetworkForm& form, std::string_view key);

} // namespace forms
