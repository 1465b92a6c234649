/*
 * Keeps the effect creators and muxer creators that plug-ins register, and answers lookups by
 * class identifier and implementation name. Plug-ins register through a Registrar, which stamps
 * their name on their effects; direct registration leaves the name empty. Lookups first pass
 * WaitForPendingPlugins, which may block until the remaining plug-ins have registered, and then
 * take the shared lock in Impl. The wait itself runs under none of the registry's locks, because
 * the plug-ins it waits for need them to register. Creators are copied out under the lock and
 * called after it is released.
 */
#include <MediaRuntime/Effects/EffectRegistry.h>

#include <MediaCore/Media/IMuxerCreator.h>
#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Util/ToString.h>

#include <glog/logging.h>

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

namespace Zelbor {
namespace Proc {

// Effects of the two plug-ins named here count as the runtime's own and give way to others when
// the default is asked for. CoreManager::DEFAULT_PLUGINS spells the same names out, so a change
// here has to be made there too.
const std::string EffectRegistry::RUNTIME_PLUGIN = "RuntimeFx";
const std::string EffectRegistry::RUNTIME_OPERATIONS_PLUGIN = "RuntimeFxOps";

// Named (not file-local): the registry's Impl keeps entries of these types.
namespace EffectRegistryDetail {

// The kinds of effect creators; the index of each in AnyCreator.
enum Kind : std::size_t
{
    // The values have to follow the order of the alternatives in AnyCreator: Select compares them
    // with index(), and Find uses them in std::get.
    ONE_INPUT = 0,
    TWO_INPUT = 1,
    VAR_INPUT = 2,
};

using AnyCreator = std::variant<IEffectRegistry::OneInputCreator, IEffectRegistry::TwoInputCreator,
                                IEffectRegistry::VarInputCreator>;

const char* KindName(std::size_t kind)
{
    switch (kind) {
        case ONE_INPUT:
            return "one-input";
        case TWO_INPUT:
            return "two-input";
        default:
            return "variable-input";
    }
}

struct Entry
{
    std::string implName;
    // The alternative held also tells the kind of effect; there is no separate field for it.
    AnyCreator creator;
    int flags = 0;
    std::string plugin;
    bool runtimeOwn = false;
};

// Marked as not returning, so that Select can end in it without a return value.
[[noreturn]] void ThrowEffectError(const std::string& description)
{
    BOOST_THROW_EXCEPTION(AddStack(EffectException(description)));
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// "A (one-input), B (two-input)"
std::string DescribeEntries(const std::vector<Entry>& entries)
{
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const Entry& entry : entries)
        names.push_back(entry.implName + " (" + KindName(entry.creator.index()) + ")");
    return Core::Utils::ToString(names, ", ");
}

}  // namespace EffectRegistryDetail

using namespace EffectRegistryDetail;

class EffectRegistry::Impl
{
public:
    void Add(const std::string& classId, const std::string& implName, AnyCreator creator, int flags,
             const std::string& plugin, bool runtimeOwn)
    {
        // Taken now because the creator is moved into its entry before the log line below names
        // the kind.
        const std::string kind = KindName(creator.index());
        if (classId.empty())
            ThrowEffectError("Cannot register a " + kind + " effect without class identifier");
        // DEFAULT asks Select to choose, so an implementation stored under that name could not be
        // asked for by it.
        if (implName.empty() || implName == ImplNames::DEFAULT) {
            ThrowEffectError("Cannot register effect " + Quoted(classId) + " under the implementation name " +
                             Quoted(implName));
        }
        if (std::visit([](const auto& function) { return !function; }, creator))
            ThrowEffectError("Cannot register effect " + Quoted(classId) + " " + implName +
                             " without creator");

        std::unique_lock<std::shared_mutex> lock(m_mutex);
        std::vector<Entry>& entries = m_effects[classId];
        // Names are unique in a class across all kinds: a two-input effect cannot reuse the name
        // of a one-input one. Check and insertion share one exclusive lock, so two threads cannot
        // both add the same name.
        for (const Entry& entry : entries) {
            if (entry.implName == implName) {
                std::string description =
                    "Effect " + Quoted(classId) + " implementation " + implName + " is registered already";
                if (!entry.plugin.empty())
                    description += " by " + entry.plugin;
                ThrowEffectError(description);
            }
        }
        // Appending keeps the order of registration, which decides the default; it can also move
        // the entries, so references from Select must not outlive the lock.
        entries.push_back(Entry{implName, std::move(creator), flags, plugin, runtimeOwn});
        VLOG(30) << "Registered " << kind << " effect " << classId << " " << implName
                 << (plugin.empty() ? std::string() : " of " + plugin);
    }

    template <std::size_t K>
    std::variant_alternative_t<K, AnyCreator> Find(const std::string& classId,
                                                   const std::string& implName) const
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        // Select has checked the kind, so std::get finds the right alternative, and the creator is
        // copied before the lock is released.
        return std::get<K>(Select(classId, implName, K).creator);
    }

    std::vector<std::string> GetImplementationNames(const std::string& classId) const
    {
        std::vector<std::string> names;
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        const auto found = m_effects.find(classId);
        if (found != m_effects.end()) {
            for (const Entry& entry : found->second)
                names.push_back(entry.implName);
        }
        return names;
    }

    void AddMuxer(const SP<IMuxerCreator>& creator)
    {
        if (!creator)
            ThrowEffectError("Cannot register an empty muxer creator");
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        for (const SP<IMuxerCreator>& muxer : m_muxers) {
            // These calls run under the exclusive lock, so a creator's GetName and GetImplName
            // must not call back into the registry.
            if (muxer->GetName() == creator->GetName() && muxer->GetImplName() == creator->GetImplName()) {
                ThrowEffectError("Muxer " + Quoted(creator->GetName()) + " implementation " +
                                 creator->GetImplName() + " is registered already");
            }
        }
        m_muxers.push_back(creator);
        VLOG(30) << "Registered muxer " << creator->GetName() << " " << creator->GetImplName();
    }

    std::vector<SP<IMuxerCreator>> GetMuxers() const
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        return m_muxers;
    }

    // Marks the identifiers known so far. One settled with an implementation from a first plug-in
    // is looked up at once, even if a later plug-in would add another implementation to it; an
    // identifier not yet seen still waits.
    void Settle()
    {
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        for (const auto& effect : m_effects)
            m_settled.insert(effect.first);
    }

    bool IsSettled(const std::string& classId) const
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        return m_settled.count(classId) != 0;
    }

private:
    // Called under the lock.
    const Entry& Select(const std::string& classId, const std::string& implName, std::size_t kind) const
    {
        const auto found = m_effects.find(classId);
        if (found == m_effects.end() || found->second.empty())
            ThrowEffectError("Effect " + Quoted(classId) + " is not registered");
        const std::vector<Entry>& entries = found->second;

        // The default is the first entry of the kind asked for that is not the runtime's own, else
        // the first that is. Say A is one-input from RuntimeFx, B two-input and C one-input from
        // StockFx, in that order: a one-input lookup remembers A, skips B and returns C; without C
        // it returns A.
        if (implName == ImplNames::DEFAULT) {
            const Entry* runtimeOwn = nullptr;
            for (const Entry& entry : entries) {
                if (entry.creator.index() != kind)
                    continue;
                if (!entry.runtimeOwn)
                    return entry;
                if (!runtimeOwn)
                    runtimeOwn = &entry;
            }
            if (runtimeOwn)
                return *runtimeOwn;
            ThrowEffectError("Effect " + Quoted(classId) + " has no " + KindName(kind) +
                             " implementation; registered: " + DescribeEntries(entries));
        }

        for (const Entry& entry : entries) {
            if (entry.implName != implName)
                continue;
            // Since names are unique in the class, no other entry could match, so a wrong kind is
            // an error at once.
            if (entry.creator.index() != kind) {
                ThrowEffectError("Effect " + Quoted(classId) + " implementation " + implName + " is a " +
                                 KindName(entry.creator.index()) + " effect, not a " + KindName(kind) +
                                 " one");
            }
            return entry;
        }
        ThrowEffectError("Effect " + Quoted(classId) + " has no implementation " + Quoted(implName) +
                         "; registered: " + DescribeEntries(entries));
    }

    mutable std::shared_mutex m_mutex;
    std::unordered_map<std::string, std::vector<Entry>> m_effects;
    std::vector<SP<IMuxerCreator>> m_muxers;
    // Identifiers whose lookups do not wait for pending plug-ins.
    std::unordered_set<std::string> m_settled;

public:
    std::atomic<bool> m_pending{false};
    std::mutex m_pendingMutex;
    std::function<void()> m_waitForPlugins;
};

// What one plug-in registers through: the registry with the plug-in's name on every entry.
class EffectRegistry::Registrar : public virtual IEffectRegistry
{
public:
    Registrar(SP<EffectRegistry> registry, std::string pluginName)
        : m_registry(std::move(registry)),
          m_pluginName(std::move(pluginName)),
          m_runtimeOwn(m_pluginName == RUNTIME_PLUGIN || m_pluginName == RUNTIME_OPERATIONS_PLUGIN)
    {
    }

    void RegisterMuxerCreator(const SP<IMuxerCreator>& creator) override
    {
        m_registry->m_impl->AddMuxer(creator);
    }
    void RegisterOneInputEffect(const std::string& classId, const std::string& implName,
                                OneInputCreator creator, int flags) override
    {
        Add(classId, implName, std::move(creator), flags);
    }
    void RegisterTwoInputEffect(const std::string& classId, const std::string& implName,
                                TwoInputCreator creator, int flags) override
    {
        Add(classId, implName, std::move(creator), flags);
    }
    void RegisterVarInputEffect(const std::string& classId, const std::string& implName,
                                VarInputCreator creator, int flags) override
    {
        Add(classId, implName, std::move(creator), flags);
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    template <class C>
    void Add(const std::string& classId, const std::string& implName, C creator, int flags)
    {
        m_registry->m_impl->Add(classId, implName, AnyCreator(std::move(creator)), flags, m_pluginName,
                                m_runtimeOwn);
    }

    // Keeps the registry alive for as long as a plug-in holds its registrar.
    SP<EffectRegistry> m_registry;
    // Has to stay declared before m_runtimeOwn, which the constructor computes from it.
    const std::string m_pluginName;
    const bool m_runtimeOwn;
    RefCountImpl m_refCount;
};

EffectRegistry::EffectRegistry() : m_impl(std::make_unique<Impl>()) {}

EffectRegistry::~EffectRegistry() = default;

void EffectRegistry::RegisterMuxerCreator(const SP<IMuxerCreator>& creator)
{
    m_impl->AddMuxer(creator);
}

void EffectRegistry::RegisterOneInputEffect(const std::string& classId, const std::string& implName,
                                            OneInputCreator creator, int flags)
{
    // Without a plug-in name the entry is not the runtime's own, so it goes before RuntimeFx
    // entries as the default.
    m_impl->Add(classId, implName, AnyCreator(std::move(creator)), flags, std::string(), false);
}

void EffectRegistry::RegisterTwoInputEffect(const std::string& classId, const std::string& implName,
                                            TwoInputCreator creator, int flags)
{
    m_impl->Add(classId, implName, AnyCreator(std::move(creator)), flags, std::string(), false);
}

void EffectRegistry::RegisterVarInputEffect(const std::string& classId, const std::string& implName,
                                            VarInputCreator creator, int flags)
{
    m_impl->Add(classId, implName, AnyCreator(std::move(creator)), flags, std::string(), false);
}

// The registry has to be held by SP already, since the registrar takes a counted pointer made from
// this.
SP<IEffectRegistry> EffectRegistry::CreateRegistrar(const std::string& pluginName)
{
    return SP<IEffectRegistry>(new Registrar(SP<EffectRegistry>(this), pluginName));
}

IEffectRegistry::OneInputCreator EffectRegistry::FindOneInputCreator(const std::string& classId,
                                                                     const std::string& implName) const
{
    // The wait comes before the lookup; otherwise an effect of a plug-in still to load would be
    // reported as not registered.
    WaitForPendingPlugins(classId);
    return m_impl->Find<ONE_INPUT>(classId, implName);
}

IEffectRegistry::TwoInputCreator EffectRegistry::FindTwoInputCreator(const std::string& classId,
                                                                     const std::string& implName) const
{
    WaitForPendingPlugins(classId);
    return m_impl->Find<TWO_INPUT>(classId, implName);
}

IEffectRegistry::VarInputCreator EffectRegistry::FindVarInputCreator(const std::string& classId,
                                                                     const std::string& implName) const
{
    WaitForPendingPlugins(classId);
    return m_impl->Find<VAR_INPUT>(classId, implName);
}

std::vector<std::string> EffectRegistry::GetImplementationNames(const std::string& classId) const
{
    WaitForPendingPlugins(classId);
    return m_impl->GetImplementationNames(classId);
}

// An empty function means nothing is pending; flag and function change together under the mutex.
void EffectRegistry::SetPluginsPending(std::function<void()> waitForPlugins)
{
    std::lock_guard<std::mutex> lock(m_impl->m_pendingMutex);
    m_impl->m_waitForPlugins = std::move(waitForPlugins);
    m_impl->m_pending.store(static_cast<bool>(m_impl->m_waitForPlugins), std::memory_order_release);
}

void EffectRegistry::ClearPluginsPending()
{
    SetPluginsPending(nullptr);
}

void EffectRegistry::SettleRegisteredEffects()
{
    m_impl->Settle();
}

void EffectRegistry::WaitForPendingPlugins(const std::string& classId) const
{
    // The flag is tested first, so that IsSettled and its lock are skipped once loading has ended.
    if (!m_impl->m_pending.load(std::memory_order_acquire) || m_impl->IsSettled(classId))
        return;
    WaitForPendingPlugins();
}

void EffectRegistry::WaitForPendingPlugins() const
{
    if (!m_impl->m_pending.load(std::memory_order_acquire))
        return;
    std::function<void()> wait;
    {
        // Copied out and called without the mutex: the loader takes it in ClearPluginsPending
        // before it reports that all plug-ins have registered, so waiting with it held would never
        // end.
        std::lock_guard<std::mutex> lock(m_impl->m_pendingMutex);
        wait = m_impl->m_waitForPlugins;
    }
    // Empty if the loader cleared it after the flag was read.
    if (wait)
        wait();
}

std::vector<SP<IMuxerCreator>> EffectRegistry::GetMuxerCreators() const
{
    // Muxers are not settled, so this waits for the later plug-ins too.
    WaitForPendingPlugins();
    return m_impl->GetMuxers();
}

// Gives an empty pointer when nothing fits, instead of throwing as the effect lookups do. A muxer
// asked for by name is returned without asking IsExist. For the default, those that do not exist
// are passed over, the first preferred one wins, and failing that the first left: with X existing,
// Y preferred but not existing and Z existing and preferred, the result is Z, and X if Z is not
// registered.
SP<IMuxerCreator> EffectRegistry::FindMuxerCreator(const std::string& formatName,
                                                   const std::string& implName) const
{
    WaitForPendingPlugins();
    const std::vector<SP<IMuxerCreator>> muxers = m_impl->GetMuxers();
    SP<IMuxerCreator> found;
    for (const SP<IMuxerCreator>& muxer : muxers) {
        if (muxer->GetName() != formatName)
            continue;
        if (implName != ImplNames::DEFAULT) {
            if (muxer->GetImplName() == implName)
                return muxer;
        } else if (muxer->IsExist()) {
            if (muxer->IsPreferred())
                return muxer;
            if (!found)
                found = muxer;
        }
    }
    return found;
}

}  // namespace Proc
}  // namespace Zelbor
