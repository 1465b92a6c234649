/*
 * Computes the CRC text of a file on disk and finds the CRC text configured for it, so that the
 * two can be compared as strings. GetResourceHash answers from a cache shared across the process
 * and guarded by a mutex; on a miss it parses the folder's configuration and stores its entries.
 * ListedConfigurations reads configuration names through the same kind of parser and keeps those
 * that IsPlainName accepts.
 */
#include "DownloadingUtil/ResourceChecks.h"

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/DownloadingUtil/ResourceParser.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>

#include <FormatInfo/Checksum/Crc32.h>
#include <FormatInfo/Config/BaseConfig.h>
#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/Exceptions/JsonException.h>

#include <glog/logging.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <mutex>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace ResourceChecks {

namespace {

// 1 MiB at a time, so a large file is not loaded into memory whole.
constexpr qint64 CHUNK = 1024 * 1024;

std::mutex g_cacheMutex;
// folder + separator + item name -> configured CRC text; the first value read for a key stays.
std::map<QString, QString> g_cache;

}  // namespace

// Padded to eight digits and put in upper case so that equal values give equal text: 0x1a2b
// becomes 00001A2B.
QString CrcText(std::uint32_t crc)
{
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

// An empty result means the file could not be opened or read. An empty file is not a failure: the
// loop does not run and the text is 00000000.
QString FileCrcText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    std::uint32_t crc = 0;
    QByteArray chunk;
    while (!file.atEnd()) {
        chunk = file.read(CHUNK);
        // Giving up here keeps the CRC of a partly read file from being taken for the whole, and
        // ends a loop that might not reach the end.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return QString();
        crc = RudidUtil::crc32(crc, chunk.constData(), static_cast<std::size_t>(chunk.size()));
    }
    return CrcText(crc);
}

QString GetResourceHash(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.dir().dirName();
    // baseName stops at the first dot, so maps/city.tar.gz is looked up as city in folder maps;
    // the configuration has to list it under that short name.
    const QString key = folder + QDir::separator() + info.baseName();
    {
        // The lock ends with this block because the parser callback takes the same mutex, and
        // std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        const auto found = g_cache.find(key);
        if (found != g_cache.end())
            return found->second;
    }

    QString answer;
    ResourceParser parser([&](const SP<const RudidUtil::ISerializerCollection>& items) {
        std::vector<std::pair<QString, QString>> read;
        for (std::size_t index = 0; index < items->Count(); ++index) {
            const SP<const RudidUtil::ISerializer> item = items->At(index);
            read.emplace_back(QString::fromStdString(item->ReadString("name", std::string())),
                              QString::fromStdString(item->ReadString("hash", std::string())));
        }
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        for (const auto& entry : read)
            g_cache.emplace(folder + QDir::separator() + entry.first, entry.second);
        // The value kept for the file: of a file listed twice, the first entry, as every later call answers.
        const auto kept = g_cache.find(key);
        // If the configuration does not list the file, the answer stays empty and nothing is
        // cached for it, so the next call parses again.
        if (kept != g_cache.end())
            answer = kept->second;
    });

    RudidUtil::Config::BaseConfig loader;
    const QString configPath = GetConfigPath(folder);
    if (!configPath.isEmpty() && QFileInfo::exists(configPath) &&
        loader.Parse(parser, std::string(), configPath.toStdString(), false))
        return answer;

    // Tried only when the first configuration does not exist or does not parse.
    const std::pair<std::string, std::string> additional = GetAdditionalConfigPath(folder);
    if (!additional.first.empty() && !additional.second.empty() &&
        loader.Parse(parser, additional.first, additional.second, false))
        return answer;

    return EMPTY_HASH;
}

// Refuses anything that could lead out of a folder, such as .. or a/b, and an embedded null, at
// which a C string would end.
bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

std::vector<QString> ListedConfigurations(const QString& listPath)
{
    std::vector<QString> names;
    ResourceParser parser([&names](const SP<const RudidUtil::ISerializerCollection>& items) {
        names.reserve(items->Count());
        for (std::size_t index = 0; index < items->Count(); ++index)
            names.push_back(QString::fromStdString(items->At(index)->ReadString("name", std::string())));
    });
    // A parse error is only logged; the result is then built from the names gathered so far, which
    // may be none.
    try {
        RudidUtil::Config::BaseConfig().Parse(parser, std::string(), listPath.toStdString(), true);
    } catch (const Core::JsonException&) {
        LOG(WARNING) << "Cannot parse list.json config";
    }

    std::vector<QString> plain;
    for (const QString& name : names) {
        // A name from the server becomes a file name: only plain names are taken.
        if (IsPlainName(name))
            plain.push_back(name);
        else
            LOG(WARNING) << "list.json names an unusable configuration \"" << name.toStdString() << "\"";
    }
    return plain;
}

// Both forms of no value count as unconfigured: the empty text for an unlisted file and EMPTY_HASH
// when no configuration could be read.
bool IsConfiguredCrc(const QString& hash)
{
    return !hash.isEmpty() && hash != EMPTY_HASH;
}

// After this the next GetResourceHash reads the configuration again, which is how changed values
// get in, as emplace keeps the old ones.
void ResetHashCache()
{
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.clear();
}

}  // namespace ResourceChecks
}  // namespace Tirvane
}  // namespace Zelbor
