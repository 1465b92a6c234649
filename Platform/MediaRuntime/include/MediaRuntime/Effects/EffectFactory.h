#pragma once

#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/MediaRuntimeExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

namespace Zelbor {
namespace Proc {

// Makes effects from the creators of a registry. A creator gets this factory and the frame factory;
// its exceptions pass through, and a creator that returns nothing throws EffectException. The extra
// argument of the Create operations is not used.
class MEDIARUNTIME_EXPORT EffectFactory : public virtual IEffectFactory
{
public:
    EffectFactory(SP<const EffectRegistry> registry, SP<const IFactoryDataVideo> frameFactory);
    ~EffectFactory() override;

    SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override;
    SP<ITwoInputEffectVideo> CreateTwoInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override;
    SP<IVarInputEffectVideo> CreateVarInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override;
    std::vector<std::string> GetImplementationNames(const std::string& classId) const override;

    const SP<const EffectRegistry>& GetRegistry() const { return m_registry; }
    const SP<const IFactoryDataVideo>& GetFrameFactory() const { return m_frameFactory; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    SP<const EffectRegistry> m_registry;
    SP<const IFactoryDataVideo> m_frameFactory;
    RefCountImpl m_refCount;
};

}  // namespace Proc
}  // namespace Zelbor
