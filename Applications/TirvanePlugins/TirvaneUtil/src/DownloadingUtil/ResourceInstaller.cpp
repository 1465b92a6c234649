/*
 * Copies a fetched file, or the first entry of a fetched archive, into a temporary file beside the
 * target, and puts it in the target's place only after size and checksum have passed. Install
 * wraps Write so that the source's private folder goes on success and on failure alike.
 * CopyLimited serves both kinds of source and yields the CRC of the very bytes it wrote, so
 * nothing is read back for the check. The temporary file deletes itself when it goes out of scope,
 * which is why the early returns need no cleanup.
 */
#include "DownloadingUtil/ResourceInstaller.h"

#include "DownloadingUtil/ResourceChecks.h"

#include <FormatInfo/Checksum/Crc32.h>

#include <BaseRuntime/Files/ZipArchive.h>

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdint>
#include <memory>

namespace Zelbor {
namespace Tirvane {

namespace {

constexpr qint64 CHUNK = 1024 * 1024;

// Copies the device into the file in chunks, at most limit bytes, and keeps the CRC. False when the
// source is longer than limit or a read or write fails.
bool CopyLimited(QIODevice& from, QFile& to, qint64 limit, std::uint32_t& crc)
{
    // Counts the bytes read: a source of exactly limit bytes passes, one byte more fails before
    // its chunk is written, and a limit of 0 admits only an empty source.
    qint64 total = 0;
    QByteArray chunk;
    while (true) {
        chunk = from.read(CHUNK);
        // An empty read can mean the end or an error; only the end counts as success.
        if (chunk.isEmpty())
            return from.atEnd();
        total += chunk.size();
        if (total > limit)
            return false;
        // The running value goes back in as the seed, so the chunks together give the CRC of the
        // whole; the caller must start it at 0.
        crc = RudidUtil::crc32(crc, chunk.constData(), static_cast<std::size_t>(chunk.size()));
        if (to.write(chunk) != chunk.size())
            return false;
    }
}

}  // namespace

const QString ResourceInstaller::PRIVATE_FOLDER_PREFIX = QStringLiteral("glimmora-download-");

bool ResourceInstaller::Install(const Job& job)
{
    const bool installed = Write(job);
    if (job.removeSourceFolder) {
        const QDir folder = QFileInfo(job.source).absoluteDir();
        // Only the download manager's own folder goes, never whatever lies beside it.
        if (folder.dirName().startsWith(PRIVATE_FOLDER_PREFIX))
            QDir(folder.absolutePath()).removeRecursively();
    }
    return installed;
}

bool ResourceInstaller::Write(const Job& job)
{
    if (!QFileInfo::exists(job.source)) {
        LOG(ERROR) << "Error: downloaded file " << job.source.toStdString() << " does not exist!";
        return false;
    }
    const QFileInfo targetInfo(job.target);
    if (!QDir().mkpath(targetInfo.absolutePath())) {
        LOG(ERROR) << "Cannot create the resource folder " << targetInfo.absolutePath().toStdString();
        return false;
    }
    // Lies in the target's own folder so that the final rename stays within one file system; Qt
    // replaces the X's with a unique part.
    QTemporaryFile temporary(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        LOG(ERROR) << "Cannot write into the resource folder " << targetInfo.absolutePath().toStdString();
        return false;
    }

    std::uint32_t crc = 0;
    if (job.unzip) {
        const auto fail = [&job] {
            LOG(ERROR) << "Error decompressing resource: " << job.source.toStdString() << " to "
                       << job.target.toStdString();
            return false;
        };
        Core::ZipArchive archive(job.source);
        if (!archive.Open(Core::ZipArchive::Mode::Read) || !archive.GoToFirstEntry())
            return fail();
        quint64 size = 0;
        // Refuses by the declared size before unpacking anything; CopyLimited still counts the
        // real bytes.
        if (!archive.CurrentEntrySize(size) || size > quint64(job.limit))
            return fail();
        const std::unique_ptr<QIODevice> file = archive.OpenCurrentEntry();
        if (!file)
            return fail();
        const bool copied = CopyLimited(*file, temporary, job.limit, crc);
        // Closing checks the entry's own CRC once it was read to its end.
        if (!Core::ZipArchive::CloseEntry(*file) || !copied)
            return fail();
    } else {
        QFile file(job.source);
        if (!file.open(QIODevice::ReadOnly) || !CopyLimited(file, temporary, job.limit, crc)) {
            LOG(ERROR) << "Error copying resource: " << job.source.toStdString() << " to "
                       << job.target.toStdString();
            return false;
        }
    }
    // Pushes out buffered bytes now, so that a full disk shows up while the old target still
    // exists.
    if (!temporary.flush()) {
        LOG(ERROR) << "Cannot write " << job.target.toStdString();
        return false;
    }

    if (ResourceChecks::IsConfiguredCrc(job.expectedCrc)) {
        const QString calculated = ResourceChecks::CrcText(crc);
        // The comparison is case-sensitive and covers all eight digits: 0x1A2B must be configured
        // as 00001A2B.
        if (calculated != job.expectedCrc) {
            LOG(WARNING) << "\"" << job.target.toStdString()
                         << "\" corrupted, crc configured: " << job.expectedCrc.toStdString()
                         << ", calculated: " << calculated.toStdString();
            return false;
        }
    }

    // QFile's rename does not overwrite, so the old file has to go first, and only once every
    // check has passed.
    QFile::remove(job.target);
    if (!temporary.rename(job.target)) {
        LOG(ERROR) << "Cannot write " << job.target.toStdString();
        return false;
    }
    // After the rename this object refers to the target, which its destructor would otherwise
    // delete.
    temporary.setAutoRemove(false);
    return true;
}

}  // namespace Tirvane
}  // namespace Zelbor
