/*
 * Declares settings that have default traits and no reflected fields. IsEmpty still answers false,
 * so a package holding this effect does not count as empty.
 */
#include <EditCore/Effects/EmptySettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<EmptySettings> EMPTY_SETTINGS_DECLARED;

}  // namespace

EmptySettings::EmptySettings() = default;

EmptySettings::EmptySettings(const Proc::SettingsEffectEmpty& settings) : EffectSettingsOneInput(settings) {}

EmptySettings::~EmptySettings() = default;

bool EmptySettings::IsEmpty() const
{
    return false;
}

}  // namespace DovizIded
}  // namespace Zelbor
