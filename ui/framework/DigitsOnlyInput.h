// SPDX-License-Identifier: GPL-3.0-or-later
// A field that lets only digits be typed. Text that arrives otherwise, by
// pasting or from the program, is left for the reading rules to judge.
#pragma once

class QLineEdit;

namespace framework {

void MakeDigitsOnly(QLineEdit* edit);

} // namespace framework
