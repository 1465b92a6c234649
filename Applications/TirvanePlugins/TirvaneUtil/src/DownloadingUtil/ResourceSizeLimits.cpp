/*
 * Keeps one table, shared by the whole process, of the largest file size in bytes for each folder
 * name; a mutex guards every access by Get, Set and Reset.
 */
#include <TirvaneUtil/DownloadingUtil/ResourceSizeLimits.h>

#include <map>
#include <mutex>

namespace Zelbor {
namespace Tirvane {

namespace {

constexpr qint64 MIB = 1024 * 1024;

std::map<QString, qint64> Defaults()
{
    // MIB is 64 bits wide, so 2048 * MIB (2147483648) does not overflow a 32-bit int.
    return {{QStringLiteral("configs"), 4 * MIB},
            {QStringLiteral("backgrounds"), 64 * MIB},
            {QStringLiteral("ad_button"), 64 * MIB},
            {QStringLiteral("libraries"), 2048 * MIB}};
}

std::mutex g_mutex;
std::map<QString, qint64> g_limits = Defaults();

}  // namespace

qint64 ResourceSizeLimits::Get(const QString& folder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto found = g_limits.find(folder);
    // An unknown folder gets the current "configs" limit, 4194304 bytes unless Set changed it.
    return found != g_limits.end() ? found->second : g_limits[QStringLiteral("configs")];
}

void ResourceSizeLimits::Set(const QString& folder, qint64 bytes)
{
    if (bytes <= 0)
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_limits[folder] = bytes;
}

void ResourceSizeLimits::Reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_limits = Defaults();
}

}  // namespace Tirvane
}  // namespace Zelbor
