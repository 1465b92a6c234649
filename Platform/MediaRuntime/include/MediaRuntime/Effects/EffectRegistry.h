#pragma once

#include <MediaRuntime/MediaRuntimeExport.h>

#include <MediaCore/Effects/IEffectRegistry.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// The runtime's table of effect and muxer creators. Effect plug-ins fill it through a registrar of
// their own (CreateRegistrar); the effect factory looks creators up in it. Implementation names are
// kept per class identifier in registration order. ImplNames::DEFAULT picks, among the creators of
// the kind asked for, the first one a plug-in registered, and the runtime's own (those registered by
// RUNTIME_PLUGIN or RUNTIME_OPERATIONS_PLUGIN) only when no plug-in registered one. Thread-safe; no
// lock is held while creators run.
class MEDIARUNTIME_EXPORT EffectRegistry : public virtual IEffectRegistry
{
public:
    // The plug-ins that hold the runtime's own general effects: those the first picture needs, and the
    // operations loaded after them.
    static const std::string RUNTIME_PLUGIN;
    static const std::string RUNTIME_OPERATIONS_PLUGIN;

    EffectRegistry();
    ~EffectRegistry() override;

    // Entries made directly count as made by an unnamed plug-in. An empty identifier or name, the
    // name ImplNames::DEFAULT, an empty creator, and an identifier and name registered before (of
    // any kind) throw EffectException; so do an empty muxer creator and a second one for the same
    // container and implementation.
    void RegisterMuxerCreator(const SP<IMuxerCreator>& creator) override;
    void RegisterOneInputEffect(const std::string& classId, const std::string& implName,
                                OneInputCreator creator, int flags) override;
    void RegisterTwoInputEffect(const std::string& classId, const std::string& implName,
                                TwoInputCreator creator, int flags) override;
    void RegisterVarInputEffect(const std::string& classId, const std::string& implName,
                                VarInputCreator creator, int flags) override;

    // The registry as the plug-in of that name registers through it (it keeps this registry alive).
    SP<IEffectRegistry> CreateRegistrar(const std::string& pluginName);

    // The creator of an implementation (or ImplNames::DEFAULT) of that kind. Throws EffectException
    // for an unknown identifier or implementation and for an implementation of another kind.
    OneInputCreator FindOneInputCreator(const std::string& classId, const std::string& implName) const;
    TwoInputCreator FindTwoInputCreator(const std::string& classId, const std::string& implName) const;
    VarInputCreator FindVarInputCreator(const std::string& classId, const std::string& implName) const;

    // In registration order; empty for an unknown identifier.
    std::vector<std::string> GetImplementationNames(const std::string& classId) const;

    // While plug-ins are still to register, every lookup (the Find* and Get* functions) first calls
    // waitForPlugins, which returns once they have registered (the runtime loads them then if it has not
    // yet); ClearPluginsPending ends that. Without it, lookups see what is registered.
    void SetPluginsPending(std::function<void()> waitForPlugins);
    void ClearPluginsPending();
    // The effect identifiers registered so far answer for themselves from now on: a lookup of one of
    // them sees what is registered and does not wait for pending plug-ins (the runtime calls it once its
    // first plug-ins have registered, so that what they provide is had without loading the others).
    // Muxer lookups still wait.
    void SettleRegisteredEffects();

    // Muxer creators in registration order.
    std::vector<SP<IMuxerCreator>> GetMuxerCreators() const;
    // The muxer creator of a container and implementation; for ImplNames::DEFAULT the first preferred
    // one that exists on this system, else the first that exists. Null when there is none.
    SP<IMuxerCreator> FindMuxerCreator(const std::string& formatName, const std::string& implName) const;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    class Impl;
    class Registrar;

    void WaitForPendingPlugins() const;
    void WaitForPendingPlugins(const std::string& classId) const;

    std::unique_ptr<Impl> m_impl;
    RefCountImpl m_refCount;
};

}  // namespace Proc
}  // namespace Zelbor
