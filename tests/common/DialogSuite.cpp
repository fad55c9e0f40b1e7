// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogSuite.h"

#include "Help.h"

namespace testing_support {

void DialogSuite::init()
{
    // Made before SetUp so that message boxes raised there are recorded.
    m_pRecorder = std::make_unique<MessageRecorder>();
    SetUp();
}

void DialogSuite::cleanup()
{
    // Runs while the recorder still answers message boxes.
    TearDown();
    m_pRecorder.reset();
    framework::SetHelpLauncher({});
    framework::SetExecutableLocator({});
}

} // namespace testing_support
