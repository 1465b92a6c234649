#pragma once

// An effect factory that hands every creation to an inner factory. Test and benchmark factories derive
// from it and override only the creations they replace, calling Inner() for the rest.

#include <MediaCore/Effects/IEffectFactory.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {

class ForwardingEffectFactory : public IEffectFactory
{
public:
    explicit ForwardingEffectFactory(SP<const IEffectFactory> inner) : m_inner(std::move(inner)) {}
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        return m_inner->CreateOneInputEffect(classId, implName, extra);
    }
    SP<ITwoInputEffectVideo> CreateTwoInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        return m_inner->CreateTwoInputEffect(classId, implName, extra);
    }
    SP<IVarInputEffectVideo> CreateVarInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        return m_inner->CreateVarInputEffect(classId, implName, extra);
    }
    std::vector<std::string> GetImplementationNames(const std::string& classId) const override
    {
        return m_inner->GetImplementationNames(classId);
    }

protected:
    const SP<const IEffectFactory>& Inner() const { return m_inner; }

private:
    RefCountImpl m_refCount;
    SP<const IEffectFactory> m_inner;
};

}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
