/*
 * Turns a class identifier and an implementation name into a new effect. Each Create method asks
 * the registry for a creator of its own kind, which may wait for pending plug-ins and throws when
 * nothing fits, then runs it. The registry hands out a copy of the creator, so effects are made
 * outside its lock and a creator may ask for further effects.
 */
#include <MediaRuntime/Effects/EffectFactory.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>

#include <utility>

namespace Zelbor {
namespace Proc {
namespace {

template <class Effect, class Creator>
SP<Effect> Run(const Creator& creator, const EffectFactory& factory, const std::string& classId,
               const std::string& implName)
{
    VLOG(30) << "Creating effect " << classId << "_" << implName;
    // The creator gets a counted pointer to this factory, so an effect can keep it to make others;
    // the factory must therefore itself be held by SP, as CoreManager holds it.
    SP<Effect> effect = creator(SP<const IEffectFactory>(&factory), factory.GetFrameFactory());
    // An empty result is turned into an exception here, so callers of the Create methods need no
    // null check.
    if (!effect) {
        BOOST_THROW_EXCEPTION(AddStack(EffectException("The creator of effect \"" + classId + "\" " +
                                                       implName + " returned no effect")));
    }
    return effect;
}

}  // namespace

EffectFactory::EffectFactory(SP<const EffectRegistry> registry, SP<const IFactoryDataVideo> frameFactory)
    : m_registry(std::move(registry)), m_frameFactory(std::move(frameFactory))
{
}

EffectFactory::~EffectFactory() = default;

SP<IOneInputEffectVideo> EffectFactory::CreateOneInputEffect(const std::string& classId,
                                                             const std::string& implName,
                                                             const SP<IRefCountable>&) const
{
    return Run<IOneInputEffectVideo>(m_registry->FindOneInputCreator(classId, implName), *this, classId,
                                     implName);
}

SP<ITwoInputEffectVideo> EffectFactory::CreateTwoInputEffect(const std::string& classId,
                                                             const std::string& implName,
                                                             const SP<IRefCountable>&) const
{
    return Run<ITwoInputEffectVideo>(m_registry->FindTwoInputCreator(classId, implName), *this, classId,
                                     implName);
}

SP<IVarInputEffectVideo> EffectFactory::CreateVarInputEffect(const std::string& classId,
                                                             const std::string& implName,
                                                             const SP<IRefCountable>&) const
{
    return Run<IVarInputEffectVideo>(m_registry->FindVarInputCreator(classId, implName), *this, classId,
                                     implName);
}

std::vector<std::string> EffectFactory::GetImplementationNames(const std::string& classId) const
{
    // An unknown class gives an empty list here, where the Create methods throw.
    return m_registry->GetImplementationNames(classId);
}

}  // namespace Proc
}  // namespace Zelbor
