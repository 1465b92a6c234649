/*
 * Renders the active entry of a face package by handing that entry's effect to a second runner,
 * which the stage keeps between calls.
 */
#include "Render/FacePackageStage.h"

#include <EditCore/Effects/SettingsEffectFacePackage.h>

#include <memory>

namespace Zelbor {
namespace DovizIded {

EffectRunner::CoreStage FacePackageStage::Stage()
{
    // EffectRunner cannot be copied but std::function must be, so copies of the stage share this
    // runner and its slots.
    const std::shared_ptr<EffectRunner> entries = std::make_shared<EffectRunner>();
    return [entries](IEffectSettings& effect, const SP<Proc::IDataVideo>& frame, bool,
                     const EffectRunner::Context& context) -> SP<Proc::IDataVideo> {
        const auto& package = dynamic_cast<const SettingsEffectFacePackage&>(
            static_cast<const IEffectSettings&>(effect).GetEffectSettingsRef());
        const int index = package.ActiveIndex;
        if (index < 0 || index >= static_cast<int>(package.Entries.size()))
            return frame;
        const IEffectSettings::ConstPtr& active = package.Entries[static_cast<std::size_t>(index)].Effect;
        if (!active)
            return frame;
        // The entry is const here, so the runner gets a clone to work on.
        return entries->Run(IEffectSettings::List{active->Clone()}, frame, context);
    };
}

}  // namespace DovizIded
}  // namespace Zelbor
