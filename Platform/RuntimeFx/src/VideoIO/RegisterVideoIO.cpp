#include "../Registration.h"

#include "VideoIO/EffectVideoIOImpl.h"

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectVideoIO.h>

#include <MediaCore/Settings/ImplNames.h>

namespace Zelbor {
namespace RuntimeFx {
namespace {

Proc::IEffectRegistry::OneInputCreator VideoIOCreator(VideoIO::EffectVideoIOImpl::Kind kind)
{
    return [kind](const SP<const Proc::IEffectFactory>&, const SP<const Proc::IFactoryDataVideo>& frames) {
        return SP<Proc::IOneInputEffectVideo>(new VideoIO::EffectVideoIOImpl(kind, frames));
    };
}

}  // namespace

// The FFmpeg reader comes first: it is the one the runtime picks for the default implementation.
void RegisterVideoIO(Proc::IEffectRegistry& registry)
{
    registry.RegisterOneInputEffect(Proc::SettingsEffectVideoIO::CLASS_ID, Proc::ImplNames::FFMPEG,
                                    VideoIOCreator(VideoIO::EffectVideoIOImpl::Kind::FFmpeg), 0);
    registry.RegisterOneInputEffect(Proc::SettingsEffectVideoIO::CLASS_ID, Proc::ImplRudidNames::RAW,
                                    VideoIOCreator(VideoIO::EffectVideoIOImpl::Kind::Raw), 0);
}

}  // namespace RuntimeFx
}  // namespace Zelbor
