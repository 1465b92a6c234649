#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace Zelbor {
namespace Bench {

// The number of shared libraries mapped into this process (the program itself not counted).
inline int MappedLibraries()
{
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> libraries;
    std::string line;
    while (std::getline(maps, line)) {
        const std::string::size_type path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos)
            libraries.insert(line.substr(path));
    }
    return static_cast<int>(libraries.size());
}

// Watches a window: at its first paint it prints the monotonic time (nanoseconds of the steady clock,
// which is the system-wide monotonic clock here) and the number of shared libraries mapped at that moment
// on one line, and ends the event loop.
class FirstPaintProbe : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("%lld %d\n", static_cast<long long>(std::chrono::nanoseconds(now).count()),
                        MappedLibraries());
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

}  // namespace Bench
}  // namespace Zelbor
