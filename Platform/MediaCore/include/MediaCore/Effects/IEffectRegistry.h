#pragma once

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Effects/ITwoInputEffectVideo.h>
#include <MediaCore/Effects/IVarInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/MediaCoreExport.h>

#include <functional>
#include <string>

namespace Zelbor {
namespace Proc {

class IEffectFactory;
class IMuxerCreator;

// What an effect plug-in's Registrator receives: it registers effect creators under the class
// identifier of their settings and an implementation name, and muxer creators that name themselves.
// Registering the same identifier and implementation twice throws EffectException.
class MEDIACORE_EXPORT IEffectRegistry : public virtual IRefCountable
{
public:
    template <class Effect>
    using Creator =
        std::function<SP<Effect>(const SP<const IEffectFactory>&, const SP<const IFactoryDataVideo>&)>;
    using OneInputCreator = Creator<IOneInputEffectVideo>;
    using TwoInputCreator = Creator<ITwoInputEffectVideo>;
    using VarInputCreator = Creator<IVarInputEffectVideo>;

    virtual void RegisterMuxerCreator(const SP<IMuxerCreator>& creator) = 0;
    virtual void RegisterOneInputEffect(const std::string& classId, const std::string& implName,
                                        OneInputCreator creator, int flags) = 0;
    virtual void RegisterTwoInputEffect(const std::string& classId, const std::string& implName,
                                        TwoInputCreator creator, int flags) = 0;
    virtual void RegisterVarInputEffect(const std::string& classId, const std::string& implName,
                                        VarInputCreator creator, int flags) = 0;

    ~IEffectRegistry() override;
};

// The entry point every effect plug-in exports.
using EffectRegistrator = void(IEffectRegistry* registry);

}  // namespace Proc
}  // namespace Zelbor
