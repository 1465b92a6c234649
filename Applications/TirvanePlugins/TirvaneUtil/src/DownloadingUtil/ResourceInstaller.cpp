#include "DownloadingUtil/ResourceInstaller.h"

#include "DownloadingUtil/ResourceChecks.h"

#include <FormatInfo/Checksum/Crc32.h>

#include <glog/logging.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdint>

namespace Zelbor {
namespace Tirvane {

namespace {

constexpr qint64 CHUNK = 1024 * 1024;

// Copies the device into the file in chunks, at most limit bytes, and keeps the CRC. False when the
// source is longer than limit or a read or write fails.
bool CopyLimited(QIODevice& from, QFile& to, qint64 limit, std::uint32_t& crc)
{
    qint64 total = 0;
    QByteArray chunk;
    while (true) {
        chunk = from.read(CHUNK);
        if (chunk.isEmpty())
            return from.atEnd();
        total += chunk.size();
        if (total > limit)
            return false;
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
        QuaZip archive(job.source);
        if (!archive.open(QuaZip::mdUnzip) || !archive.goToFirstFile())
            return fail();
        QuaZipFileInfo64 entry;
        if (!archive.getCurrentFileInfo(&entry) || entry.uncompressedSize > quint64(job.limit))
            return fail();
        QuaZipFile file(&archive);
        if (!file.open(QIODevice::ReadOnly))
            return fail();
        const bool copied = CopyLimited(file, temporary, job.limit, crc);
        file.close();
        // Closing checks the entry's own CRC once it was read to its end.
        if (!copied || file.getZipError() != UNZ_OK)
            return fail();
    } else {
        QFile file(job.source);
        if (!file.open(QIODevice::ReadOnly) || !CopyLimited(file, temporary, job.limit, crc)) {
            LOG(ERROR) << "Error copying resource: " << job.source.toStdString() << " to "
                       << job.target.toStdString();
            return false;
        }
    }
    if (!temporary.flush()) {
        LOG(ERROR) << "Cannot write " << job.target.toStdString();
        return false;
    }

    if (ResourceChecks::IsConfiguredCrc(job.expectedCrc)) {
        const QString calculated = ResourceChecks::CrcText(crc);
        if (calculated != job.expectedCrc) {
            LOG(WARNING) << "\"" << job.target.toStdString()
                         << "\" corrupted, crc configured: " << job.expectedCrc.toStdString()
                         << ", calculated: " << calculated.toStdString();
            return false;
        }
    }

    QFile::remove(job.target);
    if (!temporary.rename(job.target)) {
        LOG(ERROR) << "Cannot write " << job.target.toStdString();
        return false;
    }
    temporary.setAutoRemove(false);
    return true;
}

}  // namespace Tirvane
}  // namespace Zelbor
