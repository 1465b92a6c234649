#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>
#include <BaseRuntime/Modules/DyLib.h>
#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Path/ioPath.h>
#include <BaseRuntime/Util/ToString.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/scope_exit.hpp>

#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zelbor {
namespace Core {

// What the loader learnt of one plug-in it tried to load.
struct PluginInfo
{
    std::string path;  // the library file, UTF-8
    int status = 1;    // 0: opened and its entry point found; 1: otherwise
};

// Finds plug-in libraries, opens them for good and hands their entry points out. One instance serves
// the whole process; its state is guarded by one mutex, which is never held while plug-in code runs.
class BASERUNTIME_EXPORT PluginLoader
{
public:
    static PluginLoader& Instance();

    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // Plug-ins the loop form of Load skips without opening them.
    bool IsDisabled(const std::string& name) const;
    void SetDisabled(std::set<std::string> names);

    // Folder the plug-ins are taken from; empty (the default) means the library folder.
    std::string GetPluginFolder() const;
    void SetPluginFolder(std::string folder);

    // What each Load found, by plug-in name.
    std::unordered_map<std::string, PluginInfo> GetRecords() const;
    void SetRecord(const std::string& name, PluginInfo info);
    void ClearRecords();

    // A plug-in name goes into a file name: only letters, digits, '_' and '-' are taken, so that no name
    // reaches a library outside the folder.
    static bool IsPlainModuleName(const std::string& name);

    // Whether plug-ins may be opened from the folder: it must be absolute and lie inside the
    // application's library folder (the library folder itself included).
    static bool IsAllowedFolder(const ioPath& folder);

    // Opens the plug-in "name" from folder (when empty: the plug-in folder, else the library folder)
    // and returns its symbol as F*, or null when the library does not open or lacks the symbol. An
    // opened library stays loaded either way. A name that is not plain, or a folder that is not
    // allowed, opens nothing and is logged. The outcome is recorded under the name.
    template <class F>
    F* Load(const std::string& name, const std::string& symbol, const ioPath& folder)
    {
        ioPath where = folder;
        if (where.empty()) {
            const std::string pluginFolder = GetPluginFolder();
            where = pluginFolder.empty() ? GetLibraryPath(SysPathLibraries) : ioPath(pluginFolder);
        }
        const ioPath file = where / GetPlatformModuleName(name);

        void* proc = nullptr;
        if (Admits(name, where)) {
            DyLib library;
            if (library.Open(file)) {
                proc = library.GetProc(symbol);
                library.Detach();
            }
        }
        SetRecord(name, PluginInfo{file.utf8string(), proc ? 0 : 1});
        return reinterpret_cast<F*>(proc);
    }

    // Loads the named plug-ins in order, skipping disabled ones, and calls the entry point "symbol" of
    // each one that has it with the registrator. Failures are logged and the next plug-in is taken;
    // nothing is thrown.
    template <class T>
    void Load(const std::vector<std::string>& names, const std::string& symbol, T* registrator)
    {
        using Entry = void(T*);
        try {
            LOG(INFO) << "Plugins list to load: " << Utils::ToString(names, ", ");
        } catch (...) {
            LOG(ERROR) << boost::current_exception_diagnostic_information(true);
        }
        for (const std::string& name : names) {
            try {
                Entry* entry = nullptr;
                {
                    std::string progress = name + "' loading";
                    BOOST_SCOPE_EXIT_ALL(&)
                    {
                        LOG(INFO) << progress;
                    };
                    if (IsDisabled(name)) {
                        progress += " disabled ";
                        continue;
                    }
                    entry = Load<Entry>(name, symbol, ioPath());
                    progress += entry ? " succeed, resources registration started." : " failed ";
                }
                if (!entry)
                    continue;
                try {
                    entry(registrator);
                    LOG(INFO) << name << ": resources registration done.";
                } catch (...) {
                    LOG(ERROR) << boost::current_exception_diagnostic_information(true);
                }
            } catch (...) {
                LOG(ERROR) << boost::current_exception_diagnostic_information(true);
            }
        }
    }

private:
    PluginLoader();

    // Whether the name and the folder pass the checks above; a refusal is logged.
    static bool Admits(const std::string& name, const ioPath& folder);
    ~PluginLoader();

    mutable std::mutex m_mutex;
    std::string m_pluginFolder;
    std::set<std::string> m_disabled;
    std::unordered_map<std::string, PluginInfo> m_records;
};

}  // namespace Core
}  // namespace Zelbor
