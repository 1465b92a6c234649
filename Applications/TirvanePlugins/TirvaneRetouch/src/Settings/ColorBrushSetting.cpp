/*
 * Builds a replace-chroma effect from the brush colour and a sampled base colour, and hands it to
 * the painter that draws the stroke. The base colour and its point come either from the setters
 * or, through TakeBaseFrom, from effect settings already stored in the document.
 * CreateEffectSettingsImpl turns this state into an effect, and SettingsProviderImpl packs that
 * for a painter. When a stored step is loaded, ApplySettingsToPainter sends the restored state
 * through the same path to the drawer's current painter.
 */
#include <TirvaneRetouch/Settings/ColorBrushSetting.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/ReplaceChromaSettings.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderBase.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <PictureParams/SettingsEffectReplaceChroma.h>

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

// No base colour sampled yet.
const Proc::Color DEFAULT_BRUSH_COLOR(0, 0, 0, 0);

}  // namespace

ColorBrushSetting::ColorBrushSetting(Initializer&& initializer, bool replacementFlag)
    : RetouchSetting(std::move(initializer)),
      m_baseColor(DEFAULT_BRUSH_COLOR),
      m_replacementFlag(replacementFlag)
{
    // The leading 2 is what Qt's SIGNAL macro puts before a signature, so the string must go on
    // matching the declaration of initDrawingTool.
    Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::RETOUCH_INIT_COLOR_DRAWING_TOOL, this,
                                            "2initDrawingTool(IRetouchSetting*)", true);
}

ColorBrushSetting::~ColorBrushSetting() = default;

// The default colour doubles as the "not set" mark, so setting a base of (0, 0, 0, 0) reads as no
// base at all.
bool ColorBrushSetting::BaseColorIsSet() const
{
    return m_baseColor != DEFAULT_BRUSH_COLOR;
}

void ColorBrushSetting::SetBaseColor(const Proc::Color& color)
{
    m_baseColor = color;
}

void ColorBrushSetting::SetBasePoint(int x, int y)
{
    m_baseX = x;
    m_baseY = y;
}

// The brush colour is the replacement and the base colour is the key. TakeBaseFrom reads the same
// fields back from the first effect, so both must change together.
DovizIded::EffectsSettings ColorBrushSetting::CreateEffectSettingsImpl() const
{
    Proc::SettingsEffectReplaceChroma replacement(GetColor(), m_baseColor);
    replacement.OuterRadius = 0.5;
    replacement.UseColorDistance = m_replacementFlag;
    replacement.MatchBrightness = true;
    replacement.SampleX = m_baseX;
    replacement.SampleY = m_baseY;
    DovizIded::EffectsSettings settings;
    settings.GetEffects().push_back(
        DovizIded::IEffectSettings::Ptr(new DovizIded::ReplaceChromaSettings(replacement)));
    return settings;
}

void ColorBrushSetting::SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                                             const std::string& mode)
{
    RetouchSetting::SettingsProviderImpl(painter, mode);
    // The reference cast throws std::bad_cast for a painter that cannot blend effects;
    // ApplySettingsToPainter tests for this beforehand.
    auto& blender = dynamic_cast<DovizIded::SettingsPainterEffectBlenderBase&>(*painter);
    DovizIded::EffectsSettings package = CreateEffectSettings();
    package.GetPackage().SetPaintModeName(mode);
    package.GetPackage().SetName(GetPackageName());
    package.GetPackage().SetItemName(m_name);
    // Where the item's run began, so that the stroke's step counts as the item's unapplied painting.
    package.GetPackage().SetResetIndex(m_resetIndex);
    package.GetPackage().SetCurrentTool(DovizIded::IToolsId::Retouch);
    blender.SetEffectsSettings(package);
    emit initDrawingTool(this);
}

void ColorBrushSetting::ApplySettingsToPainter()
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
    const SP<DovizIded::ISettingsPainter> current = drawer->GetSettingsPainter();
    if (!current)
        return;
    // The changes go into a clone that reaches the drawer only at the end, so an exception on the
    // way never installs a half-filled painter.
    const DovizIded::ISettingsPainter::Ptr copy = current->Clone();
    if (!dynamic_cast<DovizIded::SettingsPainterEffectBlenderBase*>(copy.get()))
        return;
    // SettingsProviderImpl emits initDrawingTool, which must not go out on a mere refresh. The
    // former blocking state is restored on both the normal and the throwing path, so a caller's
    // own block survives.
    const bool blocked = blockSignals(true);
    try {
        SettingsProviderImpl(copy, copy->GetDrawingToolName());
    } catch (...) {
        blockSignals(blocked);
        throw;
    }
    blockSignals(blocked);
    drawer->SetSettingsPainter(copy, nullptr);
}

// Takes over the key colour and sample point of the first effect and returns its replacement
// colour for the caller to store or ignore. Without effects, or with a first effect of another
// type, it throws std::bad_cast before any member has changed.
Proc::Color ColorBrushSetting::TakeBaseFrom(const DovizIded::EffectsSettings& settings)
{
    if (settings.GetEffects().empty())
        throw std::bad_cast();
    const auto& replacement = dynamic_cast<const Proc::SettingsEffectReplaceChroma&>(
        static_cast<const DovizIded::IEffectSettings&>(*settings.GetEffects().front())
            .GetEffectSettingsRef());
    m_baseColor = replacement.KeyColor;
    m_baseX = replacement.SampleX;
    m_baseY = replacement.SampleY;
    return replacement.ReplacementColor;
}

void ColorBrushSetting::SetupFromEffectSettings(const DovizIded::EffectsSettings& settings)
{
    RetouchSetting::SetupFromEffectSettings(settings);
    const Proc::Color color = TakeBaseFrom(settings);
    StoreColor(color);
    // Only a colour missing from the default palette is stored as the custom one.
    const std::vector<Proc::Color>& palette = GetDefaultColors();
    if (std::find(palette.begin(), palette.end(), color) == palette.end())
        StoreCustomColor(color);
    ApplySettingsToPainter();
}

void ColorBrushSetting::UpdateState()
{
    RetouchSetting::UpdateState();
    // Cleared before the early return, so without a document, or when the current settings are not
    // this item's unapplied work, the base stays unset.
    m_baseColor = DEFAULT_BRUSH_COLOR;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    const DovizIded::EffectsSettings current =
        document->GetTirvaneDrawer()->GetSettingsCore(-1).GetEffectsSettings();
    if (IsNonApplyRetouchSettings(m_name, current))
        TakeBaseFrom(current);
}

void ColorBrushSetting::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    RetouchSetting::SetWorkspaceController(controller);
    m_baseColor = DEFAULT_BRUSH_COLOR;
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
