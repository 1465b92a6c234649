#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <glog/logging.h>

namespace Zelbor {
namespace Testing {

// Keeps the log flags and the environment's log levels of the process as they were, with no level given
// by the environment meanwhile.
class LogFlagsGuard
{
public:
    LogFlagsGuard()
        : m_v(FLAGS_v),
          m_minLevel(FLAGS_minloglevel),
          m_bufLevel(FLAGS_logbuflevel),
          m_envV(qgetenv("GLOG_v")),
          m_envMin(qgetenv("GLOG_minloglevel")),
          m_hadV(qEnvironmentVariableIsSet("GLOG_v")),
          m_hadMin(qEnvironmentVariableIsSet("GLOG_minloglevel"))
    {
        qunsetenv("GLOG_v");
        qunsetenv("GLOG_minloglevel");
    }
    ~LogFlagsGuard()
    {
        FLAGS_v = m_v;
        FLAGS_minloglevel = m_minLevel;
        FLAGS_logbuflevel = m_bufLevel;
        Restore("GLOG_v", m_hadV, m_envV);
        Restore("GLOG_minloglevel", m_hadMin, m_envMin);
    }

private:
    static void Restore(const char* name, bool had, const QByteArray& value)
    {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    int m_v;
    int m_minLevel;
    int m_bufLevel;
    QByteArray m_envV;
    QByteArray m_envMin;
    bool m_hadV;
    bool m_hadMin;
};

}  // namespace Testing
}  // namespace Zelbor
