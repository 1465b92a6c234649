#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/IEffectSettings.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// Makes the effect-settings object of a class id with the effect's default values: the named wrapper
// where the library has one (WhiteBalanceSettings for "EFFECT_WHITE_BALANCE_RUDID"), otherwise the
// reflected wrapper of the settings class. Serialized effect lists are read back through it.
class EDITCORE_EXPORT EffectSettingsFactory
{
public:
    // DovizIdedException for a class id without an effect-settings class.
    static IEffectSettings::Ptr Create(const std::string& classId);
    static bool IsKnown(const std::string& classId);
    // Every class id Create takes, in ascending order.
    static std::vector<std::string> GetClassIds();
};

}  // namespace DovizIded
}  // namespace Zelbor
