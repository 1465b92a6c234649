/*
 * Starts and stops the processing runtime and hands out its factories. Initialize splits the
 * plug-ins into first and later ones, makes the registry and factories and starts the loader
 * thread, which runs Impl::Register. That thread registers the first plug-ins, turns Registering
 * into Ready, runs the callback, then sleeps until LoadLater asks for the others or the runtime
 * stops. A registry lookup for an effect not yet settled asks for them through the function given
 * to SetPluginsPending. m_mutex guards the state, m_ready announces its changes, and Uninitialize
 * joins the loader, unless called on it, before releasing the factories.
 */
#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaRuntime/Codecs/ICodecFactory.h>
#include <MediaRuntime/Effects/EffectFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>

#include <Codecs/CodecFactory.h>

#include <MediaCore/Frames/FactoryDataVideo.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>
#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>
#include <BaseRuntime/Util/ToString.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>
#include <opencv2/core/utility.hpp>

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

namespace Zelbor {
namespace Core {

const std::string CoreManager::MESSAGE_DOMAIN = "MediaRuntime";
const std::string CoreManager::CONFIG_PLUGINS = "Plugins";
const std::string CoreManager::CONFIG_PLUGIN_NAMES = "Names";
const std::string CoreManager::CONFIG_PLUGIN_FOLDER = "Folder";
const std::string CoreManager::CONFIG_PLUGIN_FIRST = "First";
// Spelled out: the registry's constant may not be made yet when this one is.
const std::vector<std::string> CoreManager::DEFAULT_PLUGINS = {"RuntimeFx", "RuntimeFxOps", "ImageFx",
                                                               "NetFx",     "StockFx",      "MediaMux"};

namespace {

const char* const REGISTRATOR = "Registrator";

[[noreturn]] void ThrowCoreError(const std::string& description)
{
    BOOST_THROW_EXCEPTION(AddStack(CoreException(description)));
}

// Opens one effect plug-in and lets it register; failures are logged.
void RegisterPlugin(Proc::EffectRegistry& registry, const std::string& name, const std::string& folder)
{
    PluginLoader& loader = PluginLoader::Instance();
    Proc::EffectRegistrator* registrator =
        loader.Load<Proc::EffectRegistrator>(name, REGISTRATOR, ioPath(folder));
    // A plug-in that fails to load is only logged, so the ones after it still get their turn.
    if (!registrator) {
        const auto records = loader.GetRecords();
        const auto record = records.find(name);
        LOG(ERROR) << "Effect plug-in " << name << " is not loaded"
                   << (record != records.end() ? " from " + record->second.path : std::string());
        return;
    }
    const SP<Proc::IEffectRegistry> registrar = registry.CreateRegistrar(name);
    try {
        // The plug-in gets a plain pointer; if it throws halfway, the effects it has registered by
        // then stay registered.
        registrator(registrar.get());
        LOG(INFO) << "Loaded effect plug-in " << name;
    } catch (...) {
        LOG(ERROR) << name
                   << ": registration stopped: " << boost::current_exception_diagnostic_information(true);
    }
}

}  // namespace

class CoreManager::Impl
{
public:
    enum class State
    {
        Stopped,
        Registering,
        Ready,
    };

    // Runs on the loader thread: the first plug-ins, then, once asked, the others.
    void Register(std::uint64_t generation, int threads, SP<Proc::EffectRegistry> registry,
                  std::vector<std::string> first, std::vector<std::string> later, std::string folder,
                  InitializedCallback done)
    {
        // OpenCV's pool, which the effects and the neural models share, works within the CPU budget.
        // Sized before the runtime is ready, rather than by the caller of Initialize, and beside the
        // first plug-ins' registration: starting the pool and loading them each take milliseconds.
        std::thread pool([threads] {
            // An exception leaving a thread's function would end the process.
            try {
                cv::setNumThreads(threads);
            } catch (...) {
                LOG(ERROR) << boost::current_exception_diagnostic_information(true);
            }
        });
        RegisterAll(*registry, first, folder, "Effect plug-ins to load: ");
        // Joined before the state becomes Ready, so nobody who waited for it finds OpenCV's pool
        // still being sized. RegisterAll logs what plug-ins throw instead of passing it on, which
        // matters because destroying an unjoined thread ends the process.
        pool.join();
        // What the first plug-ins provide is had without waiting for the others.
        if (!later.empty())
            registry->SettleRegisteredEffects();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Only the loader of the current generation may change the state; one detached in
            // Uninitialize can still be running after a new Initialize.
            if (m_generation == generation && m_state == State::Registering)
                m_state = State::Ready;
        }
        m_ready.notify_all();
        LOG(INFO) << "Processing runtime initialized";
        // Called without m_mutex and with the state already changed, so the callback may use the
        // factories. The later plug-ins wait until it returns, since they load on this same
        // thread.
        if (done) {
            try {
                done();
            } catch (...) {
                LOG(ERROR) << boost::current_exception_diagnostic_information(true);
            }
        }

        if (!later.empty()) {
            bool load = false;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // A request made earlier, even while the first plug-ins registered, is kept in
                // m_laterAsked, so the wait then ends at once.
                m_ready.wait(lock, [&] { return m_laterAsked || m_stopping || m_generation != generation; });
                load = m_laterAsked && !m_stopping && m_generation == generation;
            }
            if (load)
                RegisterAll(*registry, later, folder, "Effect plug-ins to load after the first: ");
        }
        // Cleared before m_allRegistered is set, so that lookups released by it find nothing
        // pending. It also drops the function holding a plain pointer to Impl, since an effect
        // factory in someone's hands may keep the registry alive after the runtime stops.
        registry->ClearPluginsPending();
        registry.reset();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_generation == generation)
                m_allRegistered = true;
        }
        m_ready.notify_all();
    }

    static void RegisterAll(Proc::EffectRegistry& registry, const std::vector<std::string>& names,
                            const std::string& folder, const char* heading)
    {
        if (names.empty())
            return;
        try {
            LOG(INFO) << heading << Utils::ToString(names, ", ");
            for (const std::string& name : names)
                RegisterPlugin(registry, name, folder);
        } catch (...) {
            LOG(ERROR) << boost::current_exception_diagnostic_information(true);
        }
    }

    // Asks for the plug-ins that load after the first ones; with wait, returns once every plug-in of
    // the generation has registered (or the runtime stops). Called on the loader thread it returns at
    // once: what registers there sees what is registered so far.
    void LoadLater(std::uint64_t generation, bool wait)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Only this thread sets m_allRegistered, so waiting for it here would never end.
        if (std::this_thread::get_id() == m_loader.get_id())
            return;
        // A registry kept from an earlier Initialize carries its old generation and must not start
        // or wait for the plug-ins of the present one.
        if (m_generation != generation || m_state == State::Stopped)
            return;
        if (!m_laterAsked) {
            m_laterAsked = true;
            m_ready.notify_all();
        }
        if (wait)
            m_ready.wait(lock, [&] { return m_allRegistered || m_stopping || m_generation != generation; });
    }

    // Copies the pointer under the lock, so the caller keeps its own reference even if
    // Uninitialize runs right after. It works from Registering on, which lets plug-ins fetch
    // factories while they register; other callers that need the plug-ins' effects call
    // WaitUntilInitialized first.
    template <class T>
    SP<T> Get(const SP<T> Impl::*member) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state == State::Stopped)
            ThrowCoreError("The processing runtime is not initialized");
        return this->*member;
    }

    std::mutex m_lifecycle;  // Initialize and Uninitialize one at a time
    mutable std::mutex m_mutex;
    // Shared by the loader, which waits for requests, and by callers, which wait for the state;
    // hence notify_all, since notify_one could wake the wrong one.
    std::condition_variable m_ready;
    State m_state = State::Stopped;
    // Raised by each Initialize that gets as far as starting a loader, so that work left from an
    // earlier run can tell it is out of date.
    std::uint64_t m_generation = 0;
    bool m_laterAsked = false;     // the plug-ins after the first ones are to load
    bool m_allRegistered = false;  // every plug-in of the generation has registered
    bool m_stopping = false;       // Uninitialize is under way
    std::thread m_loader;

    SP<Proc::EffectRegistry> m_registry;
    SP<Proc::IEffectFactory> m_effectFactory;
    SP<Proc::IFactoryDataVideo> m_frameFactory;
    SP<Proc::ICodecFactory> m_codecFactory;
    SP<Proc::ICoreTracker> m_tracker;

    ComputingResourceManager m_resources;
};

CoreManager::CoreManager() : m_impl(std::make_unique<Impl>()) {}

CoreManager::~CoreManager()
{
    Uninitialize();
}

// Made on first use and destroyed at process exit, where the destructor uninitializes a runtime
// still running.
CoreManager& CoreManager::Instance()
{
    static CoreManager manager;
    return manager;
}

void CoreManager::Initialize(InitializedCallback done, const Config& config,
                             const SP<Proc::ICoreTracker>& tracker)
{
    std::lock_guard<std::mutex> lifecycle(m_impl->m_lifecycle);
    {
        std::lock_guard<std::mutex> lock(m_impl->m_mutex);
        if (m_impl->m_state != Impl::State::Stopped)
            ThrowCoreError("The processing runtime is initialized already");
    }

    std::vector<std::string> names = DEFAULT_PLUGINS;
    std::string folder;
    const std::vector<std::string>* firstNames = nullptr;
    const auto section = config.find(CONFIG_PLUGINS);
    if (section != config.end()) {
        const auto list = section->second.find(CONFIG_PLUGIN_NAMES);
        if (list != section->second.end())
            names = list->second;
        const auto where = section->second.find(CONFIG_PLUGIN_FOLDER);
        if (where != section->second.end() && !where->second.empty())
            folder = where->second.front();
        const auto first = section->second.find(CONFIG_PLUGIN_FIRST);
        if (first != section->second.end())
            firstNames = &first->second;
    }
    // The folder is settled now: plug-ins loaded later come from where they would have come from now.
    if (folder.empty()) {
        // The configured folder goes first, then the plug-in loader's own, then the library path.
        folder = PluginLoader::Instance().GetPluginFolder();
        if (folder.empty())
            folder = GetLibraryPath(SysPathLibraries).utf8string();
    }
    // In the order of the names: those listed first, then the others.
    std::vector<std::string> first;
    // Without the First key all names go first; with it, names not listed wait. Names A, B, C with
    // First holding C and A give first A, C and later B. An empty First list makes all of them
    // later, and a name found only in First is ignored.
    std::vector<std::string> later;
    for (const std::string& name : names) {
        const bool isFirst =
            !firstNames || std::find(firstNames->begin(), firstNames->end(), name) != firstNames->end();
        (isFirst ? first : later).push_back(name);
    }

    const int threads = m_impl->m_resources.GetMaxResource(ComputingResourceManager::CPU);
    // Qt's global pool counts the machine's cores whatever the process may use: it gets the budget too.
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    const SP<Proc::EffectRegistry> registry(new Proc::EffectRegistry());
    const SP<Proc::IFactoryDataVideo> frameFactory(new Proc::FactoryDataVideo());
    const SP<Proc::IEffectFactory> effectFactory(new Proc::EffectFactory(registry, frameFactory));
    const SP<Proc::ICodecFactory> codecFactory(new Proc::CodecFactory(frameFactory));

    std::lock_guard<std::mutex> lock(m_impl->m_mutex);
    const std::uint64_t generation = ++m_impl->m_generation;
    m_impl->m_laterAsked = false;
    m_impl->m_allRegistered = false;
    m_impl->m_stopping = false;
    if (!later.empty()) {
        Impl* impl = m_impl.get();
        // Set before the loader starts, because the loader clears it at its end. Without later
        // plug-ins nothing is marked pending, and lookups do not wait.
        registry->SetPluginsPending([impl, generation] { impl->LoadLater(generation, true); });
    }
    // The thread is made under the lock, so it is known before it can ask for the lock.
    m_impl->m_loader = std::thread(&Impl::Register, m_impl.get(), generation, threads, registry,
                                   std::move(first), std::move(later), std::move(folder), std::move(done));
    m_impl->m_registry = registry;
    m_impl->m_frameFactory = frameFactory;
    m_impl->m_effectFactory = effectFactory;
    m_impl->m_codecFactory = codecFactory;
    m_impl->m_tracker = tracker;
    // Still under the lock: the loader turns only Registering into Ready, so it must not look at
    // the state before this.
    m_impl->m_state = Impl::State::Registering;
}

void CoreManager::WaitUntilInitialized()
{
    std::unique_lock<std::mutex> lock(m_impl->m_mutex);
    if (m_impl->m_state == Impl::State::Stopped)
        ThrowCoreError("The processing runtime is not initialized");
    // The loader itself makes the state Ready, so waiting for that on its own thread would never
    // end. Once Ready, as in the done callback, the call is allowed and returns at once.
    if (m_impl->m_state == Impl::State::Registering &&
        std::this_thread::get_id() == m_impl->m_loader.get_id())
        ThrowCoreError("Cannot wait for the processing runtime while its plug-ins register");
    m_impl->m_ready.wait(lock, [this] { return m_impl->m_state != Impl::State::Registering; });
    if (m_impl->m_state == Impl::State::Stopped)
        ThrowCoreError("The processing runtime was uninitialized while starting");
}

void CoreManager::Uninitialize() noexcept
{
    try {
        std::lock_guard<std::mutex> lifecycle(m_impl->m_lifecycle);
        std::thread loader;
        {
            std::lock_guard<std::mutex> lock(m_impl->m_mutex);
            // A second call, or the destructor after an explicit one, has nothing to do.
            if (m_impl->m_state == Impl::State::Stopped && !m_impl->m_loader.joinable())
                return;
            // Plug-ins not asked for yet stay unloaded.
            m_impl->m_stopping = true;
            // Moved out so that the join runs without m_mutex, which the loader needs to finish.
            loader = std::move(m_impl->m_loader);
        }
        m_impl->m_ready.notify_all();
        if (loader.joinable()) {
            // Uninitialized from a plug-in's registration or from the done callback.
            if (loader.get_id() == std::this_thread::get_id())
                loader.detach();
            else
                loader.join();
        }

        // The members are swapped into these locals, so the references are dropped after m_mutex
        // is released and a destructor that asks the runtime for something does not lock it twice.
        // The registry goes last, being declared first.
        SP<Proc::EffectRegistry> registry;
        SP<Proc::IEffectFactory> effectFactory;
        SP<Proc::IFactoryDataVideo> frameFactory;
        SP<Proc::ICodecFactory> codecFactory;
        SP<Proc::ICoreTracker> tracker;
        {
            std::lock_guard<std::mutex> lock(m_impl->m_mutex);
            registry.swap(m_impl->m_registry);
            effectFactory.swap(m_impl->m_effectFactory);
            frameFactory.swap(m_impl->m_frameFactory);
            codecFactory.swap(m_impl->m_codecFactory);
            tracker.swap(m_impl->m_tracker);
            // Set after the join, so plug-ins still registering can fetch the factories until
            // then.
            m_impl->m_state = Impl::State::Stopped;
        }
        m_impl->m_ready.notify_all();
        LOG(INFO) << "Processing runtime uninitialized";
    } catch (...) {
        try {
            LOG(ERROR) << boost::current_exception_diagnostic_information(true);
        } catch (...) {
        }
    }
}

// Only wakes the loader and returns; the plug-ins register afterwards on its thread.
void CoreManager::LoadLaterPlugins()
{
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_impl->m_mutex);
        if (m_impl->m_state == Impl::State::Stopped)
            ThrowCoreError("The processing runtime is not initialized");
        generation = m_impl->m_generation;
    }
    m_impl->LoadLater(generation, false);
}

// Throws on the loader thread even from the done callback, because the later plug-ins load only
// after that returns. If the runtime stops meanwhile, it returns without an error.
void CoreManager::WaitUntilAllPluginsRegistered()
{
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_impl->m_mutex);
        if (m_impl->m_state == Impl::State::Stopped)
            ThrowCoreError("The processing runtime is not initialized");
        if (std::this_thread::get_id() == m_impl->m_loader.get_id())
            ThrowCoreError("Cannot wait for the processing runtime while its plug-ins register");
        generation = m_impl->m_generation;
    }
    m_impl->LoadLater(generation, true);
}

bool CoreManager::IsInitialized() const
{
    std::lock_guard<std::mutex> lock(m_impl->m_mutex);
    // True once the first plug-ins have had their turn; later ones may still be to come.
    return m_impl->m_state == Impl::State::Ready;
}

SP<Proc::IEffectFactory> CoreManager::GetEffectFactory() const
{
    return m_impl->Get(&Impl::m_effectFactory);
}

SP<Proc::IFactoryDataVideo> CoreManager::GetDataVideoFFFactory() const
{
    return m_impl->Get(&Impl::m_frameFactory);
}

SP<Proc::ICodecFactory> CoreManager::GetCodecFactory() const
{
    return m_impl->Get(&Impl::m_codecFactory);
}

SP<Proc::EffectRegistry> CoreManager::GetEffectRegistry() const
{
    return m_impl->Get(&Impl::m_registry);
}

SP<Proc::ICoreTracker> CoreManager::GetCoreTracker() const
{
    return m_impl->Get(&Impl::m_tracker);
}

const ComputingResourceManager& CoreManager::GetComputingResourceManager() const
{
    // Needs no running runtime: Initialize itself asks it for the CPU budget before the loader
    // starts.
    return m_impl->m_resources;
}

}  // namespace Core
}  // namespace Zelbor
