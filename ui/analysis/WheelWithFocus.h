// SPDX-License-Identifier: GPL-3.0-or-later
// A list or a field inside a scrolled panel takes the mouse wheel only once
// it has the focus: a wheel turned to scroll the panel otherwise changes
// whichever control passes under the pointer, unseen.
#pragma once

class QWidget;

namespace analysis_window {

// Gives control the focus by click or Tab only (not by the wheel), and passes
// a wheel turned over it without the focus on to the scroll area around it.
void TakeWheelOnlyWithFocus(QWidget* control);

} // namespace analysis_window
