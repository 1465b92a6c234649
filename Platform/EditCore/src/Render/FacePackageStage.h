#pragma once

#include "Render/EffectRunner.h"

namespace Zelbor {
namespace DovizIded {

// Renders the face package of the face tools (SettingsEffectFacePackage): the effect of its active entry
// on the frame. No active entry, an index outside the entries or an entry without effect leaves the frame
// as it is.
class FacePackageStage
{
public:
    // A stage for EffectRunner::SetCoreStage(SettingsEffectFacePackage::CLASS_ID, ...), with a runner of
    // its own for the entries' effects.
    static EffectRunner::CoreStage Stage();

    FacePackageStage() = delete;
};

}  // namespace DovizIded
}  // namespace Zelbor
