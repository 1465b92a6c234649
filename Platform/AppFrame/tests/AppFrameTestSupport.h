#pragma once

#include <AppFrame/Application/Application.h>
#include <Testing/ScopedUserFolders.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace Zelbor {
namespace Testing {

// Makes an application object for the holder's lifetime; only one may exist at a time.
template <class ApplicationType = App::Application>
class ApplicationHolder
{
public:
    ApplicationHolder() : m_application(std::make_unique<ApplicationType>(s_argc, s_argv)) {}
    ApplicationType& operator*() const { return *m_application; }
    ApplicationType* operator->() const { return m_application.get(); }
    void Reset() { m_application.reset(); }

private:
    static inline int s_argc = 1;
    static inline char s_name[] = "AppFrameTests";
    static inline char* s_argv[] = {s_name, nullptr};
    std::unique_ptr<ApplicationType> m_application;
};

// Runs the application's event loop; a loop still running after a generous time is ended with 99 and
// fails the test (a safety net, not a measurement).
inline int RunEventLoop(QCoreApplication& application)
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&application]() {
        ADD_FAILURE() << "The event loop did not end";
        application.exit(99);
    });
    watchdog.start(30000);
    return application.exec();
}

}  // namespace Testing
}  // namespace Zelbor
