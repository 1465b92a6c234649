#pragma once

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Effects/IVarInputEffectVideo.h>
#include <MediaCore/MediaCoreExport.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// Makes effects by the class identifier of their settings and an implementation name
// (ImplNames::DEFAULT lets the runtime choose). Always an effect or an exception, never null.
class MEDIACORE_EXPORT IEffectFactory : public virtual IRefCountable
{
public:
    virtual SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId,
                                                          const std::string& implName,
                                                          const SP<IRefCountable>& extra) const = 0;
    virtual SP<ITwoInputEffectVideo> CreateTwoInputEffect(const std::string& classId,
                                                          const std::string& implName,
                                                          const SP<IRefCountable>& extra) const = 0;
    virtual SP<IVarInputEffectVideo> CreateVarInputEffect(const std::string& classId,
                                                          const std::string& implName,
                                                          const SP<IRefCountable>& extra) const = 0;
    // The implementation names registered for a class identifier, in registration order.
    virtual std::vector<std::string> GetImplementationNames(const std::string& classId) const = 0;

    ~IEffectFactory() override;
};

}  // namespace Proc
}  // namespace Zelbor
