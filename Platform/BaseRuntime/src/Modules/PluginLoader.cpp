/*
 * Decides which plug-ins may be loaded and keeps the plug-in settings and records behind one
 * shared object. Admits combines a check of the name with a check of the folder and logs the
 * reason for a refusal; it does not consult the disabled names, which callers query through
 * IsDisabled. The disabled names, folder and records share m_mutex, and their getters return
 * copies, so no reference to guarded data leaves the lock.
 */
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace Zelbor {
namespace Core {

PluginLoader::PluginLoader() = default;

bool PluginLoader::IsPlainModuleName(const std::string& name)
{
    // Dots and slashes are refused, so a name such as "../x" cannot add path steps to a file name
    // built from it.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

bool PluginLoader::IsAllowedFolder(const ioPath& folder)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::u8path(folder.utf8string());
    if (folder.empty() || !path.is_absolute())
        return false;
    // Links and ".." are resolved as far as the folder exists, so neither can lead outside.
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    if (error)
        resolved = path.lexically_normal();
    fs::path libraries =
        fs::weakly_canonical(fs::u8path(GetLibraryPath(SysPathLibraries).utf8string()), error);
    if (error)
        libraries = fs::u8path(GetLibraryPath(SysPathLibraries).utf8string()).lexically_normal();
    // The comparison goes by path component, not by characters: against /opt/app/lib, the folder
    // /opt/app/lib/plugins gives "plugins" and is accepted, while /opt/app/lib2 gives "../lib2"
    // and is refused. The library folder itself gives "." and is accepted.
    const fs::path relative = resolved.lexically_relative(libraries);
    return !relative.empty() && *relative.begin() != "..";
}

bool PluginLoader::Admits(const std::string& name, const ioPath& folder)
{
    if (!IsPlainModuleName(name)) {
        LOG(ERROR) << "Plugin name '" << name << "' is not a plain module name; it is not loaded.";
        return false;
    }
    if (!IsAllowedFolder(folder)) {
        LOG(ERROR) << "Plugin folder '" << folder.utf8string()
                   << "' is not inside the application's library folder; '" << name << "' is not loaded.";
        return false;
    }
    return true;
}

PluginLoader::~PluginLoader() = default;

PluginLoader& PluginLoader::Instance()
{
    // Constructed at the first call, once even when several threads arrive together.
    static PluginLoader loader;
    return loader;
}

bool PluginLoader::IsDisabled(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_disabled.count(name) != 0;
}

void PluginLoader::SetDisabled(std::set<std::string> names)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_disabled = std::move(names);
}

std::string PluginLoader::GetPluginFolder() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pluginFolder;
}

void PluginLoader::SetPluginFolder(std::string folder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pluginFolder = std::move(folder);
}

std::unordered_map<std::string, PluginInfo> PluginLoader::GetRecords() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_records;
}

void PluginLoader::SetRecord(const std::string& name, PluginInfo info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records[name] = std::move(info);
}

void PluginLoader::ClearRecords()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_records.clear();
}

}  // namespace Core
}  // namespace Zelbor
