// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the QtTest suites of dialogs.
#pragma once

#include "DialogTestSupport.h"

#include <QObject>

#include <memory>

namespace testing_support {

// The base of a dialog suite: each test function runs with a fresh message
// recorder and ends with the standard help launcher and executable locator
// back in place. A suite does its own set-up in SetUp and TearDown.
class DialogSuite : public QObject
{
    Q_OBJECT

protected:
    virtual void SetUp() {}
    virtual void TearDown() {}

    std::unique_ptr<MessageRecorder> m_pRecorder;

private slots:
    void init();
    void cleanup();
};

} // namespace testing_support
