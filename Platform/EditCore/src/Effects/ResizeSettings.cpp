/*
 * Declares the resizer's keys and handles two extra values, a resolution and its unit, that lie
 * outside the reflected settings. Equality, Serialize and Deserialize each deal with the reflected
 * part first and then with these two. A further member of this kind has to be added in all three
 * places, or it is ignored in comparisons or lost on a round trip.
 */
#include <EditCore/Effects/ResizeSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace {

const EffectDeclaration<ResizeSettings> RESIZE_SETTINGS_DECLARED(
    EffectTraits{false, true}, Reflection::ReflectionBuilder<Proc::SettingsResizer>()
                                   .Add("Options", &Proc::SettingsResizer::Options)
                                   .Add("Mode", &Proc::SettingsResizer::Mode)
                                   .Add("Fit", &Proc::SettingsResizer::Fit)
                                   .Add("Width", &Proc::SettingsResizer::Width)
                                   .Add("Height", &Proc::SettingsResizer::Height)
                                   .Add("AspectNum", &Proc::SettingsResizer::AspectNum)
                                   .Add("AspectDen", &Proc::SettingsResizer::AspectDen)
                                   .Add("Scale", &Proc::SettingsResizer::Scale)
                                   .Add("ExactWidth", &Proc::SettingsResizer::ExactWidth)
                                   .Add("ExactHeight", &Proc::SettingsResizer::ExactHeight)
                                   .Add("Method", &Proc::SettingsResizer::Method)
                                   .Build());

}  // namespace

namespace {

// These two keys must differ from the eleven declared above, since both sets go to the same
// serializer. As std::string objects they may need dynamic initialisation, so static initialisers
// in other files should not serialise a ResizeSettings.
const std::string KEY_RESOLUTION = "Resolution";
const std::string KEY_UOM = "SizeUOM";

}  // namespace

ResizeSettings::ResizeSettings() = default;

ResizeSettings::ResizeSettings(const Proc::SettingsResizer& settings)
    : EffectSettingsOneInputReflection(settings)
{
}

ResizeSettings::~ResizeSettings() = default;

bool ResizeSettings::operator==(const ResizeSettings& other) const
{
    // The resolution goes through IsNear because a plain == on doubles would tell apart values
    // that differ only by rounding.
    return GetSettings() == other.GetSettings() && Proc::Settings::IsNear(m_resolution, other.m_resolution) &&
           m_uom == other.m_uom;
}

void ResizeSettings::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    EffectSettingsOneInputReflection::Serialize(serializer);
    serializer->WriteDouble(KEY_RESOLUTION, m_resolution);
    // The unit is written as its enumerator's number, so renumbering SizeUOM would change the
    // meaning of data already stored.
    serializer->WriteInt(KEY_UOM, m_uom);
}

void ResizeSettings::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    EffectSettingsOneInputReflection::Deserialize(serializer);
    // The current value is passed along as the second argument, so whenever the reader returns
    // that argument the member stays as it was.
    m_resolution = serializer->ReadDouble(KEY_RESOLUTION, m_resolution);
    m_uom = static_cast<SizeUOM>(serializer->ReadInt(KEY_UOM, m_uom));
}

}  // namespace DovizIded
}  // namespace Zelbor
