#pragma once

// What the download tests run with: an edition whose media address points at a server the test starts
// on 127.0.0.1, fresh resource and temporary folders, and small helpers to make zip archives and
// configurations.

#include "TirvaneUtilTestEnvironment.h"

#include "DownloadingUtil/ResourceChecks.h"

#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResource.h>
#include <TirvaneUtil/DownloadingUtil/ResourceSizeLimits.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <FormatInfo/Checksum/Crc32.h>
#include <PathHelper/ResourcePaths.h>

#include <Testing/MediaServer.h>

#include <gtest/gtest.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Testing {

// An edition with the media address (none when empty), with the resource folders and the system's
// temporary folder empty and private to the test.
class MediaScope
{
public:
    explicit MediaScope(const QString& mediaAddress)
    {
        const QString path = m_folder.filePath(QStringLiteral("edition.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text =
            "[General]\nGetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=7.0.0\n"
            "IsStatisticsDisabled=false\n";
        if (!mediaAddress.isEmpty())
            text += "[Links]\nDOWNLOAD_MEDIA_CONTENT_URL=" + mediaAddress.toUtf8() + "\n";
        file.write(text);
        file.close();
        m_previousEdition = TestApplication().GetCustomizationManager();
        TestApplication().SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(path.toStdString())), false);
        m_resources = Resources();
        QDir(m_resources).removeRecursively();
        m_previousTemp = qgetenv("TMPDIR");
        EXPECT_TRUE(QDir().mkpath(m_folder.filePath(QStringLiteral("tmp"))));
        qputenv("TMPDIR", m_folder.filePath(QStringLiteral("tmp")).toUtf8());
        Tirvane::ResourceChecks::ResetHashCache();
        Tirvane::ResourceSizeLimits::Reset();
    }

    ~MediaScope()
    {
        QDir(m_resources).removeRecursively();
        qputenv("TMPDIR", m_previousTemp);
        Tirvane::ResourceChecks::ResetHashCache();
        Tirvane::ResourceSizeLimits::Reset();
        // Scopes nest: the edition of the enclosing one comes back.
        TestApplication().SetCustomizationManager(m_previousEdition, false);
    }
    MediaScope(const MediaScope&) = delete;
    MediaScope& operator=(const MediaScope&) = delete;

    static QString Resources() { return QString::fromStdString(RudidUtil::GetDownloadableResourcesPath("")); }
    static QString Folder(const QString& folder)
    {
        return QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(folder.toStdString()));
    }
    // Everything under the system's temporary folder.
    QStringList TemporaryEntries() const
    {
        return QDir(m_folder.filePath(QStringLiteral("tmp")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_previousTemp;
    QString m_resources;
    std::shared_ptr<App::ICustomizationManager> m_previousEdition;
};

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString Crc(const QByteArray& bytes)
{
    return Tirvane::ResourceChecks::CrcText(RudidUtil::crc32(bytes));
}

// A zip archive of the entries (name, bytes), stored without compression when store is set.
inline QByteArray Zip(const std::vector<std::pair<QString, QByteArray>>& entries, bool store = false)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("archive.zip"));
    {
        QuaZip archive(path);
        EXPECT_TRUE(archive.open(QuaZip::mdCreate));
        for (const auto& entry : entries) {
            QuaZipFile file(&archive);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first), nullptr, 0,
                                  store ? 0 : Z_DEFLATED, store ? 0 : Z_DEFAULT_COMPRESSION));
            file.write(entry.second);
            file.close();
        }
        archive.close();
    }
    return ReadFile(path);
}

// A resource configuration listing (name, hash) pairs.
inline QByteArray Config(const std::vector<std::pair<QString, QString>>& items)
{
    QByteArray text = "{\"config\": {\"schemaVersion\": 0, \"items\": [";
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (index > 0)
            text += ", ";
        text += "{\"name\": \"" + items[index].first.toUtf8() + "\", \"hash\": \"" +
                items[index].second.toUtf8() + "\"}";
    }
    return text + "]}}";
}

// Every status and handler call of a resource, in order.
struct ResourceProbe
{
    explicit ResourceProbe(Tirvane::DownloadableResource& resource)
    {
        resource.SetStatusCallback([this, &resource](const Tirvane::DownloadInfo& info) {
            statuses.push_back(info);
            // Only a done resource names its file.
            if (info.status != Tirvane::DownloadInfo::Done &&
                (!resource.GetFilePath().isEmpty() || !resource.GetFolderPath().isEmpty()))
                pathWhileNotDone = true;
        });
        resource.SetDownloadHandler(
            [this](bool ready, const Tirvane::IDownloadableResourceInfo&) { answers.push_back(ready); });
    }
    bool Settled() const
    {
        return !statuses.empty() && (statuses.back().status == Tirvane::DownloadInfo::Done ||
                                     statuses.back().status == Tirvane::DownloadInfo::Error);
    }
    std::vector<Tirvane::DownloadInfo> statuses;
    std::vector<bool> answers;
    bool pathWhileNotDone = false;
};

}  // namespace Testing
}  // namespace Zelbor

namespace Zelbor {
namespace Tirvane {
inline void PrintTo(const DownloadInfo& info, std::ostream* out)
{
    *out << "{" << info.status << "," << info.percent << "}";
}
}  // namespace Tirvane
}  // namespace Zelbor
