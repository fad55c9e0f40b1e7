// SPDX-License-Identifier: GPL-3.0-or-later
// A process-wide function that tests can replace: the standard one until
// Replace installs another; replacing with an empty function restores it.
#pragma once

#include <utility>

namespace framework {

template <typename Function> class ReplaceablePoint
{
public:
    explicit ReplaceablePoint(Function standard)
        : m_standard(standard), m_current(std::move(standard))
    {}

    // Installs function and returns the one it replaces.
    Function Replace(Function function)
    {
        Function previous = std::move(m_current);
        m_current = function ? std::move(function) : m_standard;
        return previous;
    }

    const Function& Current() const { return m_current; }

private:
    Function m_standard;
    Function m_current;
};

} // namespace framework
