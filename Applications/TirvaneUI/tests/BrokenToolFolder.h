#pragma once

#include <BaseRuntime/Modules/ModulePaths.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <string>

namespace Zelbor {
namespace Testing {

// A plug-in folder inside the library folder holding the fixture tools, with TirvaneCrop replaced by a
// file that is no library: a tool that was built but does not load.
class BrokenCropFolder
{
public:
    BrokenCropFolder()
        : m_folder(QString::fromStdString(Core::GetLibraryPath(Core::SysPathLibraries).utf8string()) +
                   QStringLiteral("/TirvaneUIBrokenCrop_%1").arg(QCoreApplication::applicationPid()))
    {
        const QDir fixtures(QString::fromStdString(
            (Core::GetLibraryPath(Core::SysPathLibraries) / "TirvaneUIFixtures").utf8string()));
        QDir().mkpath(m_folder);
        const QString crop = QString::fromStdString(Core::GetPlatformModuleName("TirvaneCrop"));
        for (const QString& name : fixtures.entryList(QDir::Files)) {
            if (name == crop) {
                QFile broken(m_folder + "/" + name);
                EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
                broken.write("not a library");
            } else {
                EXPECT_TRUE(QFile::link(fixtures.filePath(name), m_folder + "/" + name));
            }
        }
    }
    ~BrokenCropFolder() { QDir(m_folder).removeRecursively(); }

    std::string Path() const { return m_folder.toStdString(); }

private:
    QString m_folder;
};

}  // namespace Testing
}  // namespace Zelbor
