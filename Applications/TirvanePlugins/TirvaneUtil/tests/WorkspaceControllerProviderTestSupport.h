#pragma once

// What the core provider and core cache tests share: the processing runtime, an edition of their own, a
// temporary documents folder, small generated images and a way to edit a document.

#include "PathsTestSupport.h"
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/Utils/Paths.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProviderCache.h>

#include <EditCore/Document/IDovizIded.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <FormatInfo/Settings/SettingsKeys.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

using Zelbor::Testing::TestApplication;

inline App::ISettingsManager& MainSettings()
{
    return *TestApplication().GetSettingsManager();
}

inline std::string SessionIndexKey()
{
    return RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID_LIST,
                                     std::string());
}

inline std::string CurrentSessionKey()
{
    return RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID, std::string());
}

using Zelbor::Testing::StartRuntime;
using Zelbor::Testing::WaitFor;

inline std::set<std::string> AsSet(const std::vector<std::string>& paths)
{
    return std::set<std::string>(paths.begin(), paths.end());
}

// Every test gets its own documents folder (a chosen temporary folder), a folder of small PNG images,
// preloading as it asks and the last session kept; the preferences it touches are cleared afterwards.
class ProviderFixture : public ::testing::Test
{
protected:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        StartRuntime();
        // Saved sessions carry the version of the program that wrote them.
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.4"));
        MainSettings().SetString(RudidUtil::Settings::TEMP_DIR_PATH, m_folder.filePath("temp").toStdString());
        SetPreloading(true);
        MainSettings().SetBool(RudidUtil::Settings::SHOW_LAST_SESSION, true);
        ASSERT_TRUE(QDir().mkpath(m_folder.filePath("images")));
    }

    void TearDown() override
    {
        for (const std::string& key :
             {RudidUtil::Settings::TEMP_DIR_PATH, SessionIndexKey(), CurrentSessionKey()})
            MainSettings().SetString(key, std::string());
        SetPreloading(true);
        MainSettings().SetBool(RudidUtil::Settings::SHOW_LAST_SESSION, true);
        QCoreApplication::setApplicationVersion(m_version);
    }

    static void SetPreloading(bool enabled)
    {
        MainSettings().SetBool(WorkspaceControllerProvider::CORE_CACHE_ENABLED, enabled);
    }

    // The temporary documents folder, ending with a separator.
    static QString DocumentsFolder()
    {
        return AddLastSeparator(QString::fromStdString(GetTempDirPath(true)));
    }
    static QString SessionFolder(const std::string& sessionId)
    {
        return DocumentsFolder() + QString::fromStdString(sessionId);
    }
    static QString LockOf(const std::string& sessionId) { return SessionFolder(sessionId) + "/lock"; }

    // A 64x48 PNG image of its own colour.
    std::string Image(const QString& name, int seed = 0)
    {
        const QString path = m_folder.filePath("images/" + name + ".png");
        if (!QFileInfo::exists(path)) {
            QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
            image.fill(QColor((40 * seed) % 256, (90 + 17 * seed) % 256, (200 + 31 * seed) % 256));
            EXPECT_TRUE(image.save(path, "PNG"));
        }
        return path.toStdString();
    }

    std::vector<std::string> Images(int count)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i)
            paths.push_back(Image(QString("f%1").arg(i), i));
        return paths;
    }

    // Gives the document one step of history (a selection read from a file), so that it counts as
    // edited.
    void Edit(const SP<DovizIded::IDovizIded>& document)
    {
        const QString path = m_folder.filePath("selection.png");
        if (!QFileInfo::exists(path)) {
            QImage mask(WIDTH, HEIGHT, QImage::Format_Grayscale8);
            mask.fill(0);
            for (int y = 10; y < 30; ++y)
                for (int x = 10; x < 40; ++x)
                    mask.setPixel(x, y, qRgb(255, 255, 255));
            ASSERT_TRUE(mask.save(path, "PNG"));
        }
        document->GetIOEngine().LoadSelection(ioPath(path.toStdString()));
        ASSERT_TRUE(document->GetUndoEngine()->CanUndo());
    }

    static SP<DovizIded::IDovizIded> Open(WorkspaceControllerProvider& provider, const std::string& path,
                                          const std::string& session = std::string())
    {
        return provider.GetCore(ioPath(path), session, QPixmap(), DovizIded::ImageSourceFile);
    }

    static SP<DovizIded::IDovizIded> Load(WorkspaceControllerProvider& provider, const std::string& path)
    {
        return provider.GetCoreImpl(ioPath(path), std::string(), QPixmap(), DovizIded::ImageSourceFile);
    }

    static std::string SessionOf(const SP<DovizIded::IDovizIded>& document)
    {
        return document->GetIOEngine().GetSessionId();
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }

    Zelbor::Testing::EditionScope m_edition;
    QTemporaryDir m_folder;
    QString m_version;
};

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
