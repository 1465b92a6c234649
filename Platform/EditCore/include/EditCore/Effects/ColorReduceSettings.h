#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettingsOneInputReflection.h>

#include <PictureParams/SettingsEffectColorReduce.h>

namespace Zelbor {
namespace DovizIded {

// The reduction of one colour (red eyes).
class EDITCORE_EXPORT ColorReduceSettings
    : public EffectSettingsOneInputReflection<Proc::SettingsEffectColorReduce, ColorReduceSettings>
{
public:
    ColorReduceSettings();
    explicit ColorReduceSettings(const Proc::SettingsEffectColorReduce& settings);
    ~ColorReduceSettings() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
