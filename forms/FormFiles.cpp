// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormFiles.h"

#include "NetworkForm.h"

namespace forms {

// Describes the two exports, each with fixed names and texts around the caller's writer, and looks
// up a form's export by its key.
FileExport NetlistFile(FileWriter write)
{
    return {"spice",           "quadrature.cir",       Text::NetlistFileType,
            "*.cir *.sp",      Text::NetlistHelp,      Text::NetlistLacking,
            Text::NetlistMenu, Text::NetlistSaveTitle, write};
}

FileExport BomFile(FileWriter write)
{
    return {"bom",         "quadrature-bom.csv", Text::CsvFileType,
            "*.csv",       Text::BomHelp,        Text::BomLacking,
            Text::BomMenu, Text::BomSaveTitle,   write};
}

const FileExport* FindFile(const NetworkForm& form, std::string_view key)
{
    // The result points at the listed element itself, and of equal keys the first wins.
    for (const FileExport& file : form.Files())
        if (file.key == key)
            return &file;
    return nullptr;
}

} // namespace forms
