#pragma once

// The environment of test executables whose tests need the application object of the application frame:
// offscreen, with the preferences, data and cache folders in a fresh temporary folder, and helpers to
// start the processing runtime and to wait on the event loop. Users link AppFrame and MediaRuntime.
#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/Settings/SettingsManager.h>

#include <Testing/ProcessingRuntime.h>
#include <Testing/ScopedUserFolders.h>
#include <Testing/WaitForCondition.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace Testing {

class ApplicationTestEnvironment : public ::testing::Environment
{
public:
    // The name is the application's and its preferences store's.
    explicit ApplicationTestEnvironment(std::string name) : m_name(std::move(name)) {}

    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_folders = std::make_unique<ScopedUserFolders>();
        m_argv[0] = &m_name[0];
        m_application = std::make_unique<App::Application>(m_argc, m_argv);
        m_application->setOrganizationName(QStringLiteral("Zelbor"));
        m_application->SetSettingsManager(
            std::make_shared<App::SettingsManager>(QString::fromStdString(m_name), QStringLiteral("Zelbor")));
    }

    void TearDown() override
    {
        if (m_edition) {
            m_application->SetCustomizationManager(nullptr, false);
            m_edition.reset();
        }
        m_application.reset();
        m_folders.reset();
    }

protected:
    // Gives the application an edition of its own, for tests whose documents or resource folders need one;
    // it goes at tear-down.
    void UseEdition()
    {
        m_edition = std::make_unique<QTemporaryDir>();
        const QString path = m_edition->filePath(QStringLiteral("edition.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "GetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=3.1.4\n"
            "GetApplicationBaseTitle=Glimmora Studio\nGetApplicationName=GlimmoraApp\nGetStoreType=0\n");
        file.close();
        m_application->SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(path.toStdString())), false);
    }

private:
    std::string m_name;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<ScopedUserFolders> m_folders;
    std::unique_ptr<App::Application> m_application;
    std::unique_ptr<QTemporaryDir> m_edition;
};

// Starts the processing runtime once per process, with the effects and image decoders of RuntimeFx (from
// the library folder).
inline void StartApplicationRuntime()
{
    StartProcessingRuntime();
}

}  // namespace Testing
}  // namespace Zelbor
