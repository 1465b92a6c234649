#include <BaseRuntime/Modules/PluginLoader.h>

#include <utility>

namespace Zelbor {
namespace Core {

PluginLoader::PluginLoader() = default;

PluginLoader::~PluginLoader() = default;

PluginLoader& PluginLoader::Instance()
{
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
