// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkerPriority.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace analysis_window {

namespace {

// Gives the calling thread a nice value of 10 by its kernel thread id, which on Linux leaves the
// process's other threads as they were.
constexpr int kWorkerNiceness = 10;

} // namespace

void YieldToTheInterface()
{
#ifdef Q_OS_LINUX
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNiceness);
#endif
}

} // namespace analysis_window
