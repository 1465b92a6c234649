#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaRuntime/Codecs/ICodecFactory.h>
#include <MediaRuntime/Effects/EffectFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>

#include <Codecs/CodecFactory.h>

#include <MediaCore/Frames/FactoryDataVideo.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>
#include <BaseRuntime/Modules/PluginLoader.h>
#include <BaseRuntime/Util/ToString.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>
#include <opencv2/core/utility.hpp>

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
// Spelled out: the registry's constant may not be made yet when this one is.
const std::vector<std::string> CoreManager::DEFAULT_PLUGINS = {"RuntimeFx", "ImageFx", "NetFx", "StockFx",
                                                               "MediaMux"};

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
    if (!registrator) {
        const auto records = loader.GetRecords();
        const auto record = records.find(name);
        LOG(ERROR) << "Effect plug-in " << name << " is not loaded"
                   << (record != records.end() ? " from " + record->second.path : std::string());
        return;
    }
    const SP<Proc::IEffectRegistry> registrar = registry.CreateRegistrar(name);
    try {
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

    // Runs on the loader thread.
    void Register(std::uint64_t generation, SP<Proc::EffectRegistry> registry, std::vector<std::string> names,
                  std::string folder, InitializedCallback done)
    {
        try {
            LOG(INFO) << "Effect plug-ins to load: " << Utils::ToString(names, ", ");
            for (const std::string& name : names)
                RegisterPlugin(*registry, name, folder);
        } catch (...) {
            LOG(ERROR) << boost::current_exception_diagnostic_information(true);
        }
        registry.reset();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_generation == generation && m_state == State::Registering)
                m_state = State::Ready;
        }
        m_ready.notify_all();
        LOG(INFO) << "Processing runtime initialized";
        if (done) {
            try {
                done();
            } catch (...) {
                LOG(ERROR) << boost::current_exception_diagnostic_information(true);
            }
        }
    }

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
    std::condition_variable m_ready;
    State m_state = State::Stopped;
    std::uint64_t m_generation = 0;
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
    const auto section = config.find(CONFIG_PLUGINS);
    if (section != config.end()) {
        const auto list = section->second.find(CONFIG_PLUGIN_NAMES);
        if (list != section->second.end())
            names = list->second;
        const auto where = section->second.find(CONFIG_PLUGIN_FOLDER);
        if (where != section->second.end() && !where->second.empty())
            folder = where->second.front();
    }

    // OpenCV's pool, which the effects and the neural models share, works within the CPU budget.
    cv::setNumThreads(m_impl->m_resources.GetMaxResource(ComputingResourceManager::CPU));

    const SP<Proc::EffectRegistry> registry(new Proc::EffectRegistry());
    const SP<Proc::IFactoryDataVideo> frameFactory(new Proc::FactoryDataVideo());
    const SP<Proc::IEffectFactory> effectFactory(new Proc::EffectFactory(registry, frameFactory));
    const SP<Proc::ICodecFactory> codecFactory(new Proc::CodecFactory(frameFactory));

    std::lock_guard<std::mutex> lock(m_impl->m_mutex);
    const std::uint64_t generation = ++m_impl->m_generation;
    // The thread is made under the lock, so it is known before it can ask for the lock.
    m_impl->m_loader = std::thread(&Impl::Register, m_impl.get(), generation, registry, std::move(names),
                                   std::move(folder), std::move(done));
    m_impl->m_registry = registry;
    m_impl->m_frameFactory = frameFactory;
    m_impl->m_effectFactory = effectFactory;
    m_impl->m_codecFactory = codecFactory;
    m_impl->m_tracker = tracker;
    m_impl->m_state = Impl::State::Registering;
}

void CoreManager::WaitUntilInitialized()
{
    std::unique_lock<std::mutex> lock(m_impl->m_mutex);
    if (m_impl->m_state == Impl::State::Stopped)
        ThrowCoreError("The processing runtime is not initialized");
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
            if (m_impl->m_state == Impl::State::Stopped && !m_impl->m_loader.joinable())
                return;
            loader = std::move(m_impl->m_loader);
        }
        if (loader.joinable()) {
            // Uninitialized from a plug-in's registration or from the done callback.
            if (loader.get_id() == std::this_thread::get_id())
                loader.detach();
            else
                loader.join();
        }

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

bool CoreManager::IsInitialized() const
{
    std::lock_guard<std::mutex> lock(m_impl->m_mutex);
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
    return m_impl->m_resources;
}

}  // namespace Core
}  // namespace Zelbor
