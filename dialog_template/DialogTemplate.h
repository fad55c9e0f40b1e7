// SPDX-License-Identifier: GPL-3.0-or-later
// The format of a dialog template: the dialog's frame and its controls, with
// positions and sizes in dialog units, as plain data. The templates themselves
// live with the program's resources; DialogBuilder turns one into widgets.
#pragma once

#include <span>

namespace framework {

enum class ControlKind {
    Edit, // single-line edit field
    PushButton,
    TextColumn, // multi-line editable plain text
    Static,     // text label; with StaticLines a column of lines
    StaticIcon, // the dialog's icon
};

// Styles beyond "child and visible". Several combine with |.
enum ControlStyle : unsigned {
    NoStyle = 0,
    Border = 1u << 0,
    TabStop = 1u << 1,
    CenterText = 1u << 2,
    AutoHScroll = 1u << 3,
    DigitsOnly = 1u << 4,
    ReadOnly = 1u << 5,
    VScroll = 1u << 6,
    MultiLine = 1u << 7,
    AutoVScroll = 1u << 8,
    Group = 1u << 9,
    DefaultButton = 1u << 10,
    NoPrefix = 1u << 11,
    // A static that shows several lines set by the program, laid out exactly
    // like the lines of a TextColumn so rows can line up across columns.
    StaticLines = 1u << 12,
};

constexpr ControlStyle operator|(ControlStyle a, ControlStyle b)
{
    return static_cast<ControlStyle>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

inline constexpr int kNoId = -1;

struct ControlTemplate
{
    int id; // kNoId for controls the program never addresses
    ControlKind kind;
    const char* text; // UTF-8
    int x, y, cx, cy; // dialog units
    ControlStyle style;
    // For a Static: the control it names. That control takes the static's
    // text as its accessible name, so assistive tools can find it.
    int labelFor = kNoId;
};

enum DialogStyle : unsigned {
    PlainDialog = 0,
    AppWindow = 1u << 0, // its own taskbar entry
};

struct DialogTemplate
{
    int id;
    const char* caption; // UTF-8
    int cx, cy;          // dialog units
    int pointSize;       // of the desktop's sans-serif font
    DialogStyle style;
    std::span<const ControlTemplate> controls; // in tab order
};

} // namespace framework
