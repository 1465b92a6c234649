#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvaneUtil/UI/Tools/AdjustEffectSettings.h>

#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>

#include <PictureParams/SettingsEffectInverseDiffusion.h>

#include <QString>

#include <functional>
#include <vector>

namespace Zelbor {
namespace Tirvane {

class AbstractSliderWidget;

namespace TirvaneAdjust {

// The record an adjustment starts from when its effect is not yet in the blender's list.
template <class Record>
Record DefaultAdjustRecord()
{
    return Record();
}

template <>
inline Proc::SettingsEffectInverseDiffusion DefaultAdjustRecord<Proc::SettingsEffectInverseDiffusion>()
{
    return Proc::SettingsEffectInverseDiffusion(0.0);
}

// Writes a slider value into one parameter of one effect of the mask blender an adjust package wraps: the
// effect is created with its defaults when the list lacks it. The package is edited on a copy and replaced
// whole, so a failure (std::bad_cast for a package that wraps no blender) changes nothing.
template <class Final, class Value>
class Setter
{
public:
    using Record = typename Final::SettingsType;
    using Member = void (Record::*)(Value);

    explicit Setter(Member member) : m_member(member) {}

    void operator()(const DovizIded::IEffectSettings::Ptr& package, int value) const
    {
        DovizIded::SettingsEffectMaskBlender blender =
            dynamic_cast<const DovizIded::SettingsEffectMaskBlender&>(package->GetEffectSettingsRef());
        const DovizIded::IEffectSettings::ConstPtr found =
            DovizIded::IEffectSettings::Find(blender.Effects, Record::CLASS_ID);
        const DovizIded::IEffectSettings::Ptr effect =
            found ? found->Clone()
                  : DovizIded::IEffectSettings::Ptr(new Final(DefaultAdjustRecord<Record>()));
        Record record = dynamic_cast<const Record&>(effect->GetEffectSettingsRef());
        (record.*m_member)(static_cast<Value>(value));
        effect->SetEffectSettings(record);
        blender.SetEffectImpl(effect, true);
        package->SetEffectSettings(blender);
    }

private:
    Member m_member;
};

// Reads one parameter of one effect of an adjust package's blender; an absent effect reads as its default.
// A real parameter is truncated toward zero.
template <class Final, class Value>
class Getter
{
public:
    using Record = typename Final::SettingsType;
    using Member = Value (Record::*)() const;

    explicit Getter(Member member) : m_member(member) {}

    int operator()(const DovizIded::IEffectSettings::ConstPtr& package) const
    {
        const auto& blender =
            dynamic_cast<const DovizIded::SettingsEffectMaskBlender&>(package->GetEffectSettingsRef());
        const DovizIded::IEffectSettings::ConstPtr found =
            DovizIded::IEffectSettings::Find(blender.Effects, Record::CLASS_ID);
        const Record record = found ? dynamic_cast<const Record&>(found->GetEffectSettingsRef())
                                    : DefaultAdjustRecord<Record>();
        return static_cast<int>((record.*m_member)());
    }

private:
    Member m_member;
};

// The twelve adjustment sliders of the adjust panel and the one package they all edit.
class TIRVANEADJUST_EXPORT AdjustEffectBinding
{
public:
    struct Slider
    {
        // The slider widget's object name in the panel.
        QString objectName;
        // Source text of the caption (translation context "AdjustToolsWidget").
        const char* caption;
        int minimum;
        int maximum;
        // The groove fills from its centre.
        bool centreFill;
    };

    // In the panel's order: brightness, contrast, saturation; exposure, highlights, shadows; sharpen,
    // details, blur; temperature, tint, hue. Every default is 0.
    static const std::vector<Slider>& Sliders();

    // The shared binding: a mask-blender package (both switches on, no effect yet) and the thirteen
    // adjusters over the sliders that sliderOf finds by object name.
    static AdjustEffectSettings Create(
        const std::function<const AbstractSliderWidget*(const QString&)>& sliderOf);

    // Run on every blender a slider sends: with a blur amount set, the blur record's two radii become 100.
    static void BlurHook(DovizIded::SettingsEffectMaskBlender& blender);
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
