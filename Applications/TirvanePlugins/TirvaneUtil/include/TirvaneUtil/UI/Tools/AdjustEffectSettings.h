#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Effects/IEffectSettings.h>

#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class AbstractSliderWidget;

// Binds an effect's settings to the sliders that edit it: one getter and one setter per slider.
class TIRVANEUTIL_EXPORT AdjustEffectSettings
{
public:
    struct TIRVANEUTIL_EXPORT Adjuster
    {
        using Setter = std::function<void(const DovizIded::IEffectSettings::Ptr&, int)>;
        using Getter = std::function<int(const DovizIded::IEffectSettings::ConstPtr&)>;

        Adjuster() = default;
        Adjuster(std::string name, const AbstractSliderWidget* slider, Setter setter, Getter getter);

        // The effect parameter's name; also what the statistics report as the setting.
        std::string name;
        const AbstractSliderWidget* slider = nullptr;
        Setter setter;
        Getter getter;
    };

    AdjustEffectSettings() = default;
    AdjustEffectSettings(const DovizIded::IEffectSettings::Ptr& settings,
                         const std::vector<Adjuster>& adjusters);

    // The effect's class identifier.
    const std::string& GetName() const;
    // A copy of the slider's adjuster; Zelbor::Exception when there is none.
    Adjuster GetAdjuster(const AbstractSliderWidget* slider) const;
    // Writes every slider's value into the settings and returns a clone of them (std::bad_function_call
    // for an adjuster without setter).
    DovizIded::IEffectSettings::Ptr operator()() const;

private:
    DovizIded::IEffectSettings::Ptr m_settings;
    std::vector<Adjuster> m_adjusters;
};

}  // namespace Tirvane
}  // namespace Zelbor
