// SPDX-License-Identifier: GPL-3.0-or-later
#include "Resources.h"

#include "Catalogue.h"
#include "Headings.h"
#include "icon_pixels.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace resources {

namespace {

using namespace framework;
using catalogue::TrLater;

constexpr ControlStyle kInputEdit = Border | TabStop | CenterText | AutoHScroll;
// Both result lists use this style and share the same top and height, 91 and 172, so that a
// frequency and its resistance can stand on one line.
constexpr ControlStyle kResultColumn =
    Border | VScroll | TabStop | MultiLine | AutoVScroll | AutoHScroll;

// Calculator window, 136 x 266 dialog units; controls in tab order.
constexpr ControlTemplate kMainControls[] = {
    {IDC_LOW_FREQ, ControlKind::Edit, "", 77, 3, 38, 12, kInputEdit},
    {IDC_HIGH_FREQ, ControlKind::Edit, "", 77, 17, 38, 12, kInputEdit},
    {IDC_SECTIONS, ControlKind::Edit, "", 88, 31, 26, 12, kInputEdit | DigitsOnly},
    {IDC_CAPACITANCE, ControlKind::Edit, "", 29, 45, 30, 12, kInputEdit},
    {IDC_CALCULATE, ControlKind::PushButton, TrLater("Calculate"), 65, 45, 64, 12, TabStop},
    {IDC_FREQ_LIST, ControlKind::TextColumn, "", 28, 91, 48, 172, kResultColumn},
    {IDC_RES_LIST, ControlKind::TextColumn, "", 76, 91, 43, 172, kResultColumn},
    {kNoId, ControlKind::Static, TrLater("Lower frequency, Hz"), 7, 4, 68, 8, Group, IDC_LOW_FREQ},
    {kNoId, ControlKind::Static, TrLater("Upper frequency, Hz"), 7, 18, 69, 8, Group,
     IDC_HIGH_FREQ},
    {kNoId, ControlKind::Static, TrLater("Number of sections"), 7, 32, 66, 8, Group, IDC_SECTIONS},
    {kNoId, ControlKind::Static, headings::kCapacitance, 7, 46, 20, 8, Group, IDC_CAPACITANCE},
    {kNoId, ControlKind::Static, headings::kSuppression, 7, 63, 28, 8, Group, IDC_SUPPRESSION},
    {IDC_SUPPRESSION, ControlKind::Edit, "", 40, 62, 30, 12, kInputEdit | ReadOnly},
    {kNoId, ControlKind::Static, headings::kFrequency, 38, 82, 20, 8, Group, IDC_FREQ_LIST},
    {kNoId, ControlKind::Static, headings::kResistance, 81, 81, 31, 8, Group, IDC_RES_LIST},
    {IDC_LABELS, ControlKind::Static, "", 7, 92, 18, 170, Group | StaticLines},
};

// The size has to enclose the controls above: the button ends at 65 + 64 = 129 of 136 across, and
// the lists at 91 + 172 = 263 of 266 down. Moving or enlarging a control means checking these two
// numbers.
constexpr DialogTemplate kMainDialog = {IDD_MAIN, TrLater("Zeltarin"), 136,          266,
                                        8,        AppWindow,           kMainControls};

// About box, 235 x 55 dialog units. The version line's %1 is the version,
// filled in by the box itself.
constexpr ControlTemplate kAboutControls[] = {
    {kNoId, ControlKind::StaticIcon, "", 11, 17, 20, 20, NoStyle},
    {IDC_VERSION, ControlKind::Static, TrLater("Zeltarin  Version %1"), 40, 10, 119, 8,
     Group | NoPrefix},
    {kNoId, ControlKind::Static, TrLater("90° phase shifter design"), 40, 23, 119, 8, Group},
    {1, ControlKind::PushButton, TrLater("OK"), 178, 7, 50, 14, Group | TabStop | DefaultButton},
    {kNoId, ControlKind::Static, TrLater("Developed by the Zeltarin team, 2026"), 40, 36, 146, 8,
     Group},
};

// The same bounds hold here: the button ends at 178 + 50 = 228 of 235 across, and the lowest text
// at 36 + 8 = 44 of 55 down.
constexpr DialogTemplate kAboutDialog = {IDD_ABOUTBOX, TrLater("About"), 235, 55, 8,
                                         PlainDialog,  kAboutControls};

} // namespace

// The reference is to a constant with static lifetime, so a caller may keep it for as long as the
// program runs.
const DialogTemplate& MainDialogTemplate()
{
    return kMainDialog;
}

const DialogTemplate& AboutDialogTemplate()
{
    return kAboutDialog;
}

// TrLater also fills the constexpr tables above, so it cannot depend on the language chosen at run
// time: the text returned is the English source, to be translated when it is shown. An unknown id
// gives an empty string and not null.
const char* LoadString(int nID)
{
    switch (nID) {
    case IDS_ABOUTBOX:
        return TrLater("&About...");
    case IDS_ANALYSIS:
        return TrLater("&Network analysis...");
    case IDS_LANGUAGE:
        // TRANSLATORS: with the English word beside it, so that a reader of
        // English finds the item whatever the window speaks.
        return TrLater("Language");
    default:
        return "";
    }
}

namespace {

// The array must hold size times size pixels of 32 bits. The row length is given in bytes, 16 * 4
// = 64 for the small icon. Format_ARGB32 reads each pixel as a whole word, so the byte order of
// the machine does not matter. QImage only refers to the array, which therefore has to outlive it.
QPixmap PixmapFromPixels(const std::uint32_t* pixels, int size)
{
    // Raw pixels: no image decoder or format plugin is loaded at start-up.
    const QImage image(reinterpret_cast<const uchar*>(pixels), size, size,
                       size * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_ARGB32);
    // A QPixmap needs the application object, so LoadIcon must not be called before that exists.
    return QPixmap::fromImage(image);
}

} // namespace

QIcon LoadIcon(int nID)
{
    QIcon icon;
    // Two sizes go into one icon so that Qt can pick the one that suits the place it draws in. Any
    // other id returns a null QIcon.
    if (nID == IDR_MAINFRAME) {
        icon.addPixmap(PixmapFromPixels(kIconPixels16, kIconPixels16Size));
        icon.addPixmap(PixmapFromPixels(kIconPixels32, kIconPixels32Size));
    }
    return icon;
}

} // namespace resources
