#pragma once

#include <MediaRuntime/Codecs/ICodecFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/MediaRuntimeExport.h>
#include <MediaRuntime/Runtime/ComputingResourceManager.h>
#include <MediaRuntime/Runtime/ICoreTracker.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Core {

// The processing runtime of the process: it loads the effect plug-ins and hands out the effect, frame
// and codec factories.
//
// Initialize makes the factories and returns while the plug-ins register on a thread of the runtime;
// WaitUntilInitialized waits for the first of them (by default all). The others register on the same
// thread once asked for (LoadLaterPlugins), or when an effect or muxer is first looked up: a lookup
// waits until every plug-in has registered, so it finds what it would have found with all loaded,
// except the lookup of an effect the first plug-ins registered, which they answer at once. The
// factories can be had from Initialize until Uninitialize, which releases them (effects and frames made
// before stay valid) and leaves the plug-ins loaded; the runtime can then be initialized again.
//
// Configuration (section, key: values):
//   "Plugins", "Names":  the effect plug-ins to load, in order (default DEFAULT_PLUGINS); an empty
//                        list loads none.
//   "Plugins", "Folder": the folder they are loaded from (one value; default: the plug-in loader's
//                        folder, that is the library folder).
//   "Plugins", "First":  those of the names that load before the runtime is initialized (default:
//                        all); the others load, in the order of the names, after them when asked.
//                        The first ones answer for the effects they register: list first the
//                        plug-ins whose effects no later one also provides.
// A plug-in that is missing or lacks "Registrator" is logged as an error and skipped; one whose
// Registrator throws keeps what it registered before (also logged).
class MEDIARUNTIME_EXPORT CoreManager
{
public:
    using InitializedCallback = std::function<void()>;
    using Config = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

    // The domain of the runtime's translatable messages.
    static const std::string MESSAGE_DOMAIN;

    static const std::string CONFIG_PLUGINS;
    static const std::string CONFIG_PLUGIN_NAMES;
    static const std::string CONFIG_PLUGIN_FOLDER;
    static const std::string CONFIG_PLUGIN_FIRST;
    // "RuntimeFx", "RuntimeFxOps", "ImageFx", "NetFx", "StockFx", "MediaMux".
    static const std::vector<std::string> DEFAULT_PLUGINS;

    static CoreManager& Instance();

    CoreManager(const CoreManager&) = delete;
    CoreManager& operator=(const CoreManager&) = delete;

    // Starts the runtime; done (when set) is called on the runtime's thread once the first plug-ins have
    // registered. Throws CoreException when the runtime is started already.
    void Initialize(InitializedCallback done, const Config& config, const SP<Proc::ICoreTracker>& tracker);
    // Returns once the first plug-ins have registered. Throws CoreException when the runtime is not
    // started, or when called from a plug-in's registration.
    void WaitUntilInitialized();
    // Lets the plug-ins after the first ones load now, on the runtime's thread; returns at once. Throws
    // CoreException when the runtime is not started.
    void LoadLaterPlugins();
    // Lets them load and returns once every plug-in has registered (or the runtime is uninitialized).
    // Throws as WaitUntilInitialized does.
    void WaitUntilAllPluginsRegistered();
    // Waits for a registration under way (plug-ins not yet asked for are left unloaded), then releases
    // the factories, the registry and the tracker. Does nothing when the runtime is not started; never
    // throws.
    void Uninitialize() noexcept;
    // Whether the first plug-ins have registered and the runtime is not uninitialized since.
    bool IsInitialized() const;

    // Each throws CoreException when the runtime is not started.
    SP<Proc::IEffectFactory> GetEffectFactory() const;
    SP<Proc::IFactoryDataVideo> GetDataVideoFFFactory() const;
    SP<Proc::ICodecFactory> GetCodecFactory() const;
    SP<Proc::EffectRegistry> GetEffectRegistry() const;
    SP<Proc::ICoreTracker> GetCoreTracker() const;

    // Available whether the runtime is started or not.
    const ComputingResourceManager& GetComputingResourceManager() const;

private:
    CoreManager();
    ~CoreManager();

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Core
}  // namespace Zelbor
