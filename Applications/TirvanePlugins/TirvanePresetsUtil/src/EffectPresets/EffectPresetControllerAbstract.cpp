/*
 * Keeps the state of one effect preset: its effects, preview effects, sliders, intensity and
 * applied flag. Deserialize fills the effects first; InitDefaultSettings and InitIntensity then
 * work on them, so they have to come after it. Sliders exist as a default and a current list, and
 * resetting copies values from the first to the second. Effects to apply are built on request as a
 * separate list with the slider values written in. SetApplied leaves the work on the document to
 * ApplyInternal and ResetInternal and reports statistics around them.
 */
#include <TirvanePresetsUtil/EffectPresets/EffectPresetControllerAbstract.h>

#include <TirvanePresetsUtil/EffectPresets/EffectPresetKeys.h>
#include <TirvanePresetsUtil/Settings/IntensitySettingsFactory.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/EffectSettings.h>
#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Serialization/SerializerHelper.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <FormatInfo/Settings/SettingsKeys.h>

#include <ImageQt/Images/ImageUtils.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <QUuid>

#include <algorithm>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

// Only a starting value: Deserialize replaces the crop policy, the fit policy and the pad colour.
const DovizIded::PreviewPolicy INITIAL_PREVIEW_POLICY(DovizIded::PreviewPolicy::CropToFill,
                                                      DovizIded::PreviewPolicy::FitInside,
                                                      Proc::Color(0, 0, 0, 255), false);

// The effects of a record's node; null entries are left out.
DovizIded::IEffectSettings::List ReadEffectsOf(const SP<const RudidUtil::ISerializer>& node)
{
    DovizIded::IEffectSettings::List effects;
    DovizIded::CoreUtil::SerializerHelper::ReadEffects(node, DovizIded::IEffectSettings::EFFECTS, effects);
    // Serialize calls Clone on each effect without a null test, so null entries must not get into
    // the preset.
    effects.erase(std::remove(effects.begin(), effects.end(), nullptr), effects.end());
    return effects;
}

std::string NewId()
{
    return QUuid::createUuid().toString().toStdString();
}

}  // namespace

const std::string EffectPresetControllerAbstract::CLASS_ID = "EffectPreset";

EffectPresetControllerAbstract::EffectPresetControllerAbstract() : m_previewPolicy(INITIAL_PREVIEW_POLICY) {}

// The copy is a preset of its own, with a new id. The source's current slider values become both
// the current and the default ones: a slider with default 0 that was moved to 40 has default 40 in
// the copy, so a reset there returns to 40. The intensity is held by pointer and has to be cloned
// to be independent.
EffectPresetControllerAbstract::EffectPresetControllerAbstract(const EffectPresetControllerAbstract& other)
    : IEffectPresetController(other),
      m_name(other.m_name),
      m_id(NewId()),
      m_previewPolicy(INITIAL_PREVIEW_POLICY),
      m_intensity(other.m_intensity ? other.m_intensity->Clone() : nullptr),
      m_currentSliders(other.m_currentSliders),
      m_defaultSliders(other.m_currentSliders)
{
    // The copy's effects are its own, so that its sliders and intensity leave the source alone; preview
    // effects that were the source's effects stay the copy's effects.
    m_effects = *other.m_effects.Clone();
    if (other.m_previewEffects.GetEffects() == other.m_effects.GetEffects()) {
        m_previewEffects = other.m_previewEffects;
        m_previewEffects.SetEffects(m_effects.GetEffects());
    } else {
        m_previewEffects = *other.m_previewEffects.Clone();
    }
}

EffectPresetControllerAbstract::~EffectPresetControllerAbstract() = default;

const std::string& EffectPresetControllerAbstract::GetClassId() const
{
    return CLASS_ID;
}

// Each slider takes its default from the preset's effects, and one that reads nothing is left out.
// A strict slider whose effect is missing throws instead, before the current list is replaced.
// Defaults are appended, so a second call adds to those already there.
void EffectPresetControllerAbstract::InitDefaultSettings(const SliderSetting::List& sliders)
{
    for (const SliderSetting& slider : sliders) {
        SliderSetting copy(slider);
        if (copy.LoadValue(m_effects))
            m_defaultSliders.push_back(copy);
    }
    m_currentSliders = m_defaultSliders;
}

// The two kinds move the value in opposite directions: a slider takes it from the effects, which
// must therefore be loaded already, while blending writes its own value into them.
void EffectPresetControllerAbstract::InitIntensity(const SP<const RudidUtil::ISerializer>& node)
{
    m_intensity = IntensitySettingsFactory().Create(node);
    switch (static_cast<IntensitySettingType>(m_intensity->GetType())) {
        case IntensitySettingType::Slider:
            m_intensity->LoadValue(m_effects);
            break;
        case IntensitySettingType::Blending:
            m_intensity->SaveValue(m_effects);
            break;
        default:
            break;
    }
}

// Takes over effects that are applied already: the preset is marked as applied without
// ApplyInternal or a statistics event. Only the current sliders follow the effects, so the
// defaults remain available for a reset.
void EffectPresetControllerAbstract::Load(const DovizIded::IEffectSettings::ConstList& effects)
{
    m_applied = true;
    for (SliderSetting& slider : m_currentSliders)
        slider.LoadValue(effects);
}

// Slider values are written into the list filled by CopyList, not into m_effects. If two sliders
// set the same parameter, the later one in the list wins. The intensity is not included;
// EffectPresetControllerBase adds it when applying.
DovizIded::IEffectSettings::List EffectPresetControllerAbstract::GetEffectInfoInternal(bool defaults)
{
    DovizIded::IEffectSettings::List effects;
    DovizIded::EffectSettings::CopyList(m_effects.GetEffects(), effects);
    for (const SliderSetting& slider : defaults ? m_defaultSliders : m_currentSliders)
        slider.SaveValue(effects);
    return effects;
}

DovizIded::IEffectSettings::ConstList EffectPresetControllerAbstract::GetEffectInfo(bool defaults)
{
    return DovizIded::IEffectSettings::ToConstList(GetEffectInfoInternal(defaults));
}

void EffectPresetControllerAbstract::SetResetIndex(unsigned index)
{
    m_resetIndex = index;
}

std::string EffectPresetControllerAbstract::GetName() const
{
    return m_name;
}

void EffectPresetControllerAbstract::SetName(const std::string& name)
{
    m_name = name;
}

void EffectPresetControllerAbstract::SetGroupInfo(const std::string& group, bool editable)
{
    m_group = group;
    m_editable = editable;
}

std::string EffectPresetControllerAbstract::GetID() const
{
    return m_id;
}

bool EffectPresetControllerAbstract::IsApplied() const
{
    return m_applied;
}

// Without track only the flag changes. With it, a failed ApplyInternal leaves the flag as it was
// and sends no event, and ResetInternal runs only if the preset was applied before.
void EffectPresetControllerAbstract::SetApplied(bool applied, bool track)
{
    const bool was = m_applied;
    if (!track) {
        m_applied = applied;
        return;
    }
    if (applied) {
        if (!ApplyInternal())
            return;
        m_applied = true;
        TrackEvent(GetStatisticEventNameClick());
    } else {
        m_applied = false;
        if (was) {
            ResetInternal();
            // Set by SaveChanges: the preset being released after a save is no reset by the user,
            // so no reset event is sent. The mark is cleared below and so affects one tracked
            // change.
            if (!m_justSaved)
                TrackEvent(GetStatisticEventNameReset());
        }
    }
    m_justSaved = false;
}

void EffectPresetControllerAbstract::SaveChanges()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    // The preset, its intensity and this apply are one change for the user: one undo takes the photo back
    // to where the preset's package began, one redo brings it applied.
    const DovizIded::SettingsCore current = drawer->GetSettingsCore(-1);
    // This refers into current, which must therefore live as long as the package is read.
    const DovizIded::EffectsSettingsPackage& package = current.GetEffectsSettings().GetPackage();
    // The index where the package began, or -1 if the last settings have no package name or carry
    // the reset name; then no steps are joined.
    const int start =
        !package.GetName().empty() &&
                package.GetName() != DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET
            ? package.GetIndex()
            : -1;
    const int before = drawer->GetCurrentPosition();
    const DovizIded::EffectsSettings ending(
        DovizIded::IEffectSettings::ConstPtr(new DovizIded::EmptySettings()));
    drawer->ApplyEffectsSettings(ending, {});
    const SP<DovizIded::IDovizIdedUndoBase> undo = document->GetUndoEngine();
    // Steps are joined only if the apply added exactly one: from position 7 it must now be 8.
    // Otherwise the history is left as it is.
    if (undo && start >= 0 && drawer->GetCurrentPosition() == before + 1)
        undo->JoinSteps(start);
    m_justSaved = true;
    TrackEvent(GetStatisticEventNameApply());
}

bool EffectPresetControllerAbstract::IsFavourite() const
{
    return m_favourite;
}

// Sends an event on every call, even when the value stays the same.
void EffectPresetControllerAbstract::SetFavourite(bool favourite)
{
    m_favourite = favourite;
    TrackEvent(favourite ? GetStatisticEventNameFavoriteAdd() : GetStatisticEventNameFavoriteRemove());
}

bool EffectPresetControllerAbstract::IsPopular() const
{
    return m_popular;
}

// The single way to the intensity setting for the methods below. It throws until InitIntensity or
// the copy constructor has provided one, so asking for the range or value too early throws as
// well. Although const, it hands out a setting that can be changed.
IIntensitySetting& EffectPresetControllerAbstract::Intensity() const
{
    if (!m_intensity)
        BOOST_THROW_EXCEPTION(
            AddStack(std::logic_error("The preset " + m_id + " has no intensity setting.")));
    return *m_intensity;
}

int EffectPresetControllerAbstract::IntensityMin() const
{
    return Intensity().Min();
}

int EffectPresetControllerAbstract::IntensityMax() const
{
    return Intensity().Max();
}

int EffectPresetControllerAbstract::GetIntensity() const
{
    return Intensity().Value();
}

// Only stores the value; the flag is ignored here. EffectPresetControllerBase calls this first and
// then uses the flag to decide whether to paint.
void EffectPresetControllerAbstract::SetIntensity(int value, bool)
{
    Intensity().SetValue(value);
}

void EffectPresetControllerAbstract::SetIntensityFromEffectSettings(
    const DovizIded::EffectsSettings& settings)
{
    Intensity().LoadValue(settings);
}

void EffectPresetControllerAbstract::IntensityChangeEnd() {}

int EffectPresetControllerAbstract::GetIntensitySettingType() const
{
    return Intensity().GetType();
}

bool EffectPresetControllerAbstract::IsDownloadable() const
{
    return false;
}

void EffectPresetControllerAbstract::SetDownloadedResource(const std::string&) {}

bool EffectPresetControllerAbstract::ApplySettingsOnProgress() const
{
    return true;
}

SliderSetting::List EffectPresetControllerAbstract::GetSettings() const
{
    return m_currentSliders;
}

SliderSetting::List EffectPresetControllerAbstract::GetSettingsDefault() const
{
    return m_defaultSliders;
}

// Matches sliders by position, not by name. With three current sliders and two given, the third
// keeps its value; surplus ones are ignored. The comparison comes before the assignment, which
// would otherwise hide the change.
bool EffectPresetControllerAbstract::SetSettingsValues(const SliderSetting::List& sliders)
{
    bool changed = false;
    const std::size_t common = std::min(m_currentSliders.size(), sliders.size());
    for (std::size_t i = 0; i < common; ++i) {
        changed = changed || m_currentSliders[i].Value() != sliders[i].Value();
        m_currentSliders[i].SetValue(sliders[i].Value());
    }
    return changed;
}

// The result speaks of the sliders only. The intensity is read again from the preset's effects,
// and its change is not reported.
bool EffectPresetControllerAbstract::ResetSettingsValues()
{
    const bool changed = SetSettingsValues(GetSettingsDefault());
    Intensity().LoadValue(m_effects);
    return changed;
}

// Replaces the whole list, not just the values, and leaves the intensity alone, unlike
// ResetSettingsValues.
void EffectPresetControllerAbstract::ResetSettings()
{
    m_currentSliders = m_defaultSliders;
}

// Drops what belonged to the previous document without calling ResetInternal, so nothing is undone
// there.
void EffectPresetControllerAbstract::SetWorkspaceController(
    const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    m_currentSliders = m_defaultSliders;
    // The largest unsigned value stands for no index. Any real index is smaller, so the comparison
    // in PrepareApply turns it into no reset index.
    m_resetIndex = static_cast<unsigned>(-1);
    m_applied = false;
}

// The event names are empty by default, and TrackEvent sends nothing for an empty name, so a
// preset reports just the events a derived class names.
std::string EffectPresetControllerAbstract::GetStatisticEventNameClick() const
{
    return std::string();
}

std::string EffectPresetControllerAbstract::GetStatisticEventNameApply() const
{
    return std::string();
}

std::string EffectPresetControllerAbstract::GetStatisticEventNameReset() const
{
    return std::string();
}

std::string EffectPresetControllerAbstract::GetStatisticEventNameFavoriteAdd() const
{
    return std::string();
}

std::string EffectPresetControllerAbstract::GetStatisticEventNameFavoriteRemove() const
{
    return std::string();
}

std::map<std::string, std::string> EffectPresetControllerAbstract::GetStatisticParamList() const
{
    return {{DovizIded::IStatisticsEventHandler::KEY_EFFECT_GROUP, m_group},
            {DovizIded::IStatisticsEventHandler::KEY_EFFECT_NAME, m_name}};
}

// Does nothing without a name, a document or a statistics handler, so callers need not check for
// them.
void EffectPresetControllerAbstract::TrackEvent(const std::string& name) const
{
    if (name.empty())
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
        statistics->TrackEventString(name, GetStatisticParamList());
}

QImage EffectPresetControllerAbstract::GetImagePreviewInternal(const QSize& size, unsigned packageIndex) const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return QImage();
    Conf::FrameInfo request;
    // A negative size is raised to 0 first, as the cast would turn -1 into 4294967295.
    request.width = static_cast<std::uint32_t>(std::max(0, size.width()));
    request.height = static_cast<std::uint32_t>(std::max(0, size.height()));
    request.aspectNum = 1;
    request.aspectDen = 1;
    const SP<Proc::IDataVideo> frame = document->GetTirvaneDrawer()->RenderPreview(
        m_previewEffects, request, m_previewPolicy, static_cast<int>(packageIndex));
    return document->GetImageUtils().FrameToImage(frame);
}

// Writes the default slider values, not the current ones, and into clones, so saving does not
// change the preset. The effects go directly into this node without a settings child, which
// Deserialize handles by reading the node itself. Preview effects, preview policy and image are
// not written.
void EffectPresetControllerAbstract::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    serializer->WriteString(RudidUtil::Settings::EffectInfo::KEY_NAME, m_name);
    serializer->WriteString(EffectPresetKeys::ID, m_id);
    serializer->WriteBool(EffectPresetKeys::POPULAR, m_popular);
    DovizIded::IEffectSettings::List effects;
    for (const DovizIded::IEffectSettings::Ptr& effect : m_effects.GetEffects())
        effects.push_back(effect->Clone());
    for (const SliderSetting& slider : m_defaultSliders)
        slider.SaveValue(effects);
    DovizIded::CoreUtil::SerializerHelper::WriteEffects(serializer, DovizIded::IEffectSettings::EFFECTS,
                                                        DovizIded::IEffectSettings::ToConstList(effects));
}

// A record without an id uses its name as the id. Sliders and intensity are not touched here and
// have to be set up again from the new effects.
void EffectPresetControllerAbstract::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    m_name = serializer->ReadString(RudidUtil::Settings::EffectInfo::KEY_NAME, std::string());
    m_id = serializer->ReadString(EffectPresetKeys::ID, m_name);
    m_popular = serializer->ReadBool(EffectPresetKeys::POPULAR, false);
    m_image = serializer->ReadString(EffectPresetKeys::IMAGE, std::string());
    m_effects.GetEffects().clear();
    m_previewEffects.GetEffects().clear();
    m_previewPolicy.cropPolicy = serializer->ReadInt(EffectPresetKeys::PREVIEW_CROP_POLICY, 1);
    m_previewPolicy.fitPolicy = serializer->ReadInt(EffectPresetKeys::PREVIEW_FIT_POLICY, 0);
    m_previewPolicy.padColor = Proc::Color(18, 33, 52, 255);

    const SP<const RudidUtil::ISerializer> settings =
        serializer->GetChild(RudidUtil::Settings::EffectInfo::TAG_SETTINGS);
    m_effects.SetEffects(ReadEffectsOf(settings ? settings : serializer));
    // Without preview settings the preview uses the preset's own effects, the case the copy
    // constructor recognises by comparing the two lists.
    if (const SP<const RudidUtil::ISerializer> preview =
            serializer->GetChild(RudidUtil::Settings::EffectInfo::TAG_SETTINGS_PREVIEW))
        m_previewEffects.SetEffects(ReadEffectsOf(preview));
    else
        m_previewEffects.SetEffects(m_effects.GetEffects());
}

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
