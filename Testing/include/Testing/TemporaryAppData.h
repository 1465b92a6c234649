#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace Zelbor {
namespace Testing {

// A temporary folder as Qt's application-local data location (XDG_DATA_HOME, the organization and the
// application name point there) for as long as the object lives; the old values come back with its
// end. Suites that need downloaded libraries keep one from SetUpTestSuite to TearDownTestSuite.
class TemporaryAppData
{
public:
    TemporaryAppData(const QString& organization, const QString& application)
        : m_previousDataHome(qgetenv("XDG_DATA_HOME")),
          m_previousOrganization(QCoreApplication::organizationName()),
          m_previousApplication(QCoreApplication::applicationName())
    {
        qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);
        m_path = m_dataHome.path() + "/" + organization + "/" + application;
    }

    ~TemporaryAppData()
    {
        QCoreApplication::setOrganizationName(m_previousOrganization);
        QCoreApplication::setApplicationName(m_previousApplication);
        if (m_previousDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_previousDataHome);
    }

    TemporaryAppData(const TemporaryAppData&) = delete;
    TemporaryAppData& operator=(const TemporaryAppData&) = delete;

    // The application data folder (not created).
    std::string GetPath() const { return m_path.toStdString(); }

    // <application data>/<version>/resources/libraries, created.
    std::string MakeLibrariesFolder(const std::string& version) const
    {
        const QString folder = m_path + "/" + QString::fromStdString(version) + "/resources/libraries";
        EXPECT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
        return folder.toStdString();
    }

private:
    QTemporaryDir m_dataHome;
    QByteArray m_previousDataHome;
    QString m_previousOrganization;
    QString m_previousApplication;
    QString m_path;
};

}  // namespace Testing
}  // namespace Zelbor
