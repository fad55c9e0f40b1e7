// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a dialog template into a Qt window and its controls.
#pragma once

#include "DialogTemplate.h"

#include <QFont>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace framework {

// The desktop's sans-serif font at pointSize: the dialog font, whose metrics
// set the dialog units.
QFont DialogFont(int pointSize);

// Gives dialog its caption, frame, fixed size and font, and creates the
// template's controls in template order (which is also the tab order). Calls
// onControl for every control that has an id. A StaticIcon shows the dialog's
// window icon. The template's texts are catalogue ids, shown in the current
// language. Returns the controls in template order.
std::vector<QWidget*> BuildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate,
                                  const std::function<void(int nID, QWidget* pControl)>& onControl);

// Shows the template's texts again in the current language: the caption, the
// labels and buttons BuildDialog made (widgets, as it returned them) and the
// accessible names they give.
void RetranslateDialog(QDialog& dialog, const DialogTemplate& dialogTemplate,
                       const std::vector<QWidget*>& widgets);

} // namespace framework

namespace framework {

// Moves a StaticLines control vertically so that its first line stands on
// the same pixel row as the first line of reference, a TextColumn; with the
// same font, every following line then lines up too.
void AlignFirstLine(QWidget* pLines, QWidget* pReference);

} // namespace framework
