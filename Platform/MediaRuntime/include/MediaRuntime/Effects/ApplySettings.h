#pragma once

#include <MediaRuntime/MediaRuntimeExport.h>

#include <MediaCore/Effects/IEffect.h>
#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Hands settings to an effect as the runtime does: settings equal to the effect's current ones change
// nothing; otherwise the effect is Reset and then given the settings. Settings whose class cannot
// compare (IsEqualTo throws std::logic_error) count as different; a class that compares through the
// base class, which cannot, is not asked again. Settings of another class (another class identifier)
// throw std::bad_cast before the effect is touched. Returns whether the effect was given the settings.
MEDIARUNTIME_EXPORT bool ApplySettings(IEffect& effect, const Settings& settings);

}  // namespace Proc
}  // namespace Zelbor
