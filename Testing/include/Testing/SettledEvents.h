#pragma once

#include <Testing/WaitForCondition.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <functional>

namespace Zelbor {
namespace Testing {

// Lets the events already posted (and the ones they post) run: a few short rounds of the event loop.
inline void SettleEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Waits up to ten seconds for the condition, then lets what followed it settle; returns the condition.
inline bool WaitAndSettle(const std::function<bool()>& condition)
{
    const bool met = WaitForCondition(condition, 10000);
    SettleEvents();
    return met;
}

}  // namespace Testing
}  // namespace Zelbor
