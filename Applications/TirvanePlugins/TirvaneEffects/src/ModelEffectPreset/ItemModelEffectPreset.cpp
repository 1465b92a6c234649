/*
 * Reads one filter from serialized nodes and keeps its effects, preview effects, intensity setting
 * and flags. Construction parses the filter first and its intensity second, since the two exchange
 * values through m_effects. Later intensity changes stay in m_intensity and are not written to
 * m_effects here, which is why ResetSettingsValues can read the starting value back from the
 * effects.
 */
#include <TirvaneEffects/ModelEffectPreset/ItemModelEffectPreset.h>

#include <TirvaneEffects/EffectsConstants.h>

#include <TirvanePresetsUtil/Settings/IIntensitySetting.h>
#include <TirvanePresetsUtil/Settings/IntensitySettingType.h>
#include <TirvanePresetsUtil/Settings/IntensitySettingsFactory.h>

#include <EditCore/Effects/EffectSettings.h>
#include <EditCore/Effects/EffectSettingsFactory.h>

#include <FormatInfo/Serialization/ISerializerCollection.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// The preview policy given here is a starting value: Parse overwrites its crop, fit and colour
// fields.
ItemModelEffectPreset::ItemModelEffectPreset(const SP<const RudidUtil::ISerializer>& item,
                                             const SP<const RudidUtil::ISerializer>& intensity)
    : m_previewPolicy(DovizIded::PreviewPolicy::CropToFill, DovizIded::PreviewPolicy::FitInside,
                      Proc::Color(0, 0, 0, 255), false)
{
    Parse(item);
    ParseIntensity(intensity);
}

ItemModelEffectPreset::~ItemModelEffectPreset() = default;

void ItemModelEffectPreset::Parse(const SP<const RudidUtil::ISerializer>& item)
{
    m_name = item->ReadString(RudidUtil::Settings::EffectInfo::KEY_NAME, std::string());
    // A filter without an id uses its name instead, so a node with just the name "Noir" gets the
    // id "Noir". Lookups go by id, so such names have to be unique.
    m_id = item->ReadString(EffectsKeys::ID, m_name);
    m_popular = item->ReadBool(EffectsKeys::KEY_POPULAR, false);
    m_effects = DovizIded::EffectsSettings();
    m_previewEffects = DovizIded::EffectsSettings();
    m_previewPolicy.cropPolicy = item->ReadInt(EffectsKeys::PREVIEW_CROP_POLICY, 1);
    m_previewPolicy.fitPolicy = item->ReadInt(EffectsKeys::PREVIEW_FIT_POLICY, 0);
    m_previewPolicy.padColor = PREVIEW_PADDING_COLOR;

    // The effects may sit under a settings child or directly in the filter's own node; both
    // layouts are accepted.
    const SP<const RudidUtil::ISerializer> settings =
        item->GetChild(RudidUtil::Settings::EffectInfo::TAG_SETTINGS);
    m_effects.SetEffects(ReadEffectList(settings ? settings : item));
    // A separate preview list wins if there is one; otherwise the preview gets a copy of the
    // filter's effects. The copy is made before ParseIntensity runs.
    if (const SP<const RudidUtil::ISerializer> preview =
            item->GetChild(RudidUtil::Settings::EffectInfo::TAG_SETTINGS_PREVIEW))
        m_previewEffects.SetEffects(ReadEffectList(preview));
    else
        DovizIded::EffectSettings::CopyList(m_effects.GetEffects(), m_previewEffects.GetEffects());
}

// Reads the effects in their stored order. A node without the collection gives an empty list, and
// unusable elements are skipped, so three elements with one unknown id give two effects.
DovizIded::IEffectSettings::List ItemModelEffectPreset::ReadEffectList(
    const SP<const RudidUtil::ISerializer>& node)
{
    DovizIded::IEffectSettings::List effects;
    const SP<const RudidUtil::ISerializerCollection> collection =
        node->GetCollection(DovizIded::IEffectSettings::EFFECTS);
    if (!collection)
        return effects;
    for (std::size_t i = 0; i < collection->Count(); ++i) {
        const SP<const RudidUtil::ISerializer> element = collection->At(i);
        const SP<const RudidUtil::ISerializer> effect = element->GetChild(DovizIded::IEffectSettings::EFFECT);
        if (!effect)
            continue;
        const std::string id = effect->GetName();
        // The id is checked before the settings are created, so an unknown effect costs the filter
        // that one effect and not the rest. Its id is remembered in m_unknownEffects.
        if (!DovizIded::EffectSettingsFactory::IsKnown(id)) {
            m_unknownEffects.push_back(id);
            continue;
        }
        const DovizIded::IEffectSettings::Ptr settings = DovizIded::IEffectSettings::CreateEffectSettings(id);
        // The object is read through the element, not through the child found above, because
        // ReadObject looks up the EFFECT key itself.
        element->ReadObject(DovizIded::IEffectSettings::EFFECT, *settings);
        effects.push_back(settings);
    }
    return effects;
}

// The two kinds pass the value in opposite directions. A slider takes its start from what the
// effects hold, while blending has its own value and writes it into m_effects.
void ItemModelEffectPreset::ParseIntensity(const SP<const RudidUtil::ISerializer>& intensity)
{
    m_intensity = TirvanePresets::IntensitySettingsFactory().Create(intensity);
    switch (static_cast<TirvanePresets::IntensitySettingType>(m_intensity->GetType())) {
        case TirvanePresets::IntensitySettingType::Slider:
            m_intensity->LoadValue(m_effects);
            break;
        case TirvanePresets::IntensitySettingType::Blending:
            m_intensity->SaveValue(m_effects);
            break;
        default:
            break;
    }
}

std::string ItemModelEffectPreset::GetName() const
{
    return m_name;
}

std::string ItemModelEffectPreset::GetId() const
{
    return m_id;
}

bool ItemModelEffectPreset::IsApply() const
{
    return m_applied;
}

bool ItemModelEffectPreset::IsFavourite() const
{
    return m_favourite;
}

bool ItemModelEffectPreset::IsPopular() const
{
    return m_popular;
}

void ItemModelEffectPreset::SetApply(bool apply)
{
    m_applied = apply;
}

void ItemModelEffectPreset::SetFavourite(bool favourite)
{
    m_favourite = favourite;
}

// Changes the setting alone. The effects keep their values, and the applier puts the new one into
// what it sends.
void ItemModelEffectPreset::SetIntensity(int value)
{
    m_intensity->SetValue(value);
}

// This is the live list: changes made through it alter the filter itself. GetEffectInfoInternal is
// the one to use for effects that may be modified freely.
DovizIded::IEffectSettings::List& ItemModelEffectPreset::GetEffectList()
{
    return m_effects.GetEffects();
}

DovizIded::IEffectSettings::ConstList ItemModelEffectPreset::GetEffectInfo() const
{
    return DovizIded::IEffectSettings::ToConstList(m_effects.GetEffects());
}

// Copies the effects, so a caller can write an intensity into them without altering the filter.
DovizIded::IEffectSettings::List ItemModelEffectPreset::GetEffectInfoInternal() const
{
    DovizIded::IEffectSettings::List effects;
    DovizIded::EffectSettings::CopyList(m_effects.GetEffects(), effects);
    return effects;
}

DovizIded::EffectsSettings ItemModelEffectPreset::GetPreviewEffectSettings() const
{
    return m_previewEffects;
}

DovizIded::PreviewPolicy ItemModelEffectPreset::GetPreviewPolicy() const
{
    return m_previewPolicy;
}

TirvanePresets::IIntensitySetting* ItemModelEffectPreset::GetIntensitySettings() const
{
    return m_intensity.get();
}

// Undoes SetIntensity by reading the value again from the filter's own effects.
void ItemModelEffectPreset::ResetSettingsValues()
{
    m_intensity->LoadValue(m_effects);
}

void ItemModelEffectPreset::Load(const DovizIded::IEffectSettings::ConstList&) {}

// Takes the value from settings given by the caller instead of the filter's own, and leaves
// m_effects alone.
void ItemModelEffectPreset::LoadIntensity(const DovizIded::EffectsSettings& settings)
{
    m_intensity->LoadValue(settings);
}

bool ItemModelEffectPreset::IsAvailable() const
{
    return true;
}

bool ItemModelEffectPreset::IsDownloadable() const
{
    return false;
}

// A plain filter has nowhere to put a folder, so the call leaves a log entry and changes nothing.
void ItemModelEffectPreset::SetDownloadedResource(const std::string& folder)
{
    LOG(WARNING) << "The filter " << m_id << " takes no pictures; " << folder << " ignored";
}

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
