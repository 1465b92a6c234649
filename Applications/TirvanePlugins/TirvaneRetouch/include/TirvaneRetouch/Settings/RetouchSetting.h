#pragma once

#include <TirvaneRetouch/Settings/IRetouchSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvaneUtil/Utils/Restorable.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Painters/ISettingsPainter.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <QPointer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

namespace TirvanePresets {
class IIntensitySetting;
}  // namespace TirvanePresets

namespace TirvaneRetouch {

// The common part of the retouch items: brush size and softness, intensity and colours, the paint modes
// and their pane. Intensity and colour changes are painted through the document's drawer; the item's
// painting since its last apply is its unapplied change, which it applies or resets; the custom colour is
// kept in the preferences.
class TIRVANERETOUCH_EXPORT RetouchSetting : public IRetouchSetting, public Restorable
{
    Q_OBJECT

public:
    explicit RetouchSetting(Initializer&& initializer);
    ~RetouchSetting() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // The package name of the retouch tool's steps.
    static const std::string& GetPackageName();
    // Settings of the item's unapplied painting: the retouch package of that item without the apply marker.
    static bool IsNonApplyRetouchSettings(const std::string& name,
                                          const DovizIded::EffectsSettings& settings);

    // The item's effects at its current intensity.
    DovizIded::EffectsSettings CreateEffectSettings() const;

    void Initialize(std::shared_ptr<IPaintTool> paintTool) override;
    QPointer<IControlPane> GetControlPane() const override { return m_controlPane; }
    const ToolTipSetting& GetToolTip() const override { return m_toolTip; }
    std::string GetName() const override { return m_name; }
    Adjusters GetAdjustersType() const override { return m_adjusters; }
    int GetSize() const override { return m_size; }
    void SetSize(int size) override;
    bool GetShowSize() const override { return true; }
    int GetSoftness() const override { return m_softness; }
    void SetSoftness(int softness) override;
    bool GetShowSoftness() const override { return m_showSoftness; }
    int GetIntensity() const override;
    void SetIntensity(int intensity) override;
    std::pair<int, int> GetIntensityDisplayRange() const override { return {1, 100}; }
    void IntensityChangeEnd() override;
    void SetupFromEffectSettings(const DovizIded::EffectsSettings& settings) override;
    bool IntensityWithButton() const override { return m_withButton; }
    Proc::Color GetColor() const override { return m_color; }
    void SetColor(const Proc::Color& color) override;
    Proc::Color GetDefaultCustomColor() const override { return m_defaultCustomColor; }
    Proc::Color GetCustomColor() const override { return m_customColor; }
    void SetCustomColor(const Proc::Color& color) override;
    const std::vector<Proc::Color>& GetDefaultColors() const override { return m_defaultColors; }
    void TrackOpened() override { TrackOpen(); }
    void ApplyChanges() override;
    void ResetChanges() override;
    bool HasChanges() const override;
    void OnStateUpdate(Event event) override;

    bool IsDownloadable() const override { return false; }
    void SetDownloadedLibPath(const std::string& path) override;
    void SetDownloadFailed(bool failed) override;
    std::string GetDownloadableLibName() const override { return std::string(); }
    bool GetIsAvailable() const override { return true; }

    // A new document: the brush, intensity and colours start again from the item's defaults.
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    void LoadSettings() override;
    void SaveSettings() const override;

protected:
    virtual void UpdateState();
    // Fills a painter the paint tool is about to use for the mode.
    virtual void SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                                      const std::string& mode);
    virtual DovizIded::EffectsSettings CreateEffectSettingsImpl() const;
    virtual void PaintReInit() const;
    // Whether the item paints only where its brush goes (skin, colours…): a change of its intensity or
    // colour then reaches the brush of the next strokes and paints nothing by itself. The other items
    // paint such a change at once over the picture.
    virtual bool PaintsWithBrushOnly() const { return false; }
    // Fills a copy of the document's current painter with the item's settings and sets it back, without
    // telling the drawing tools; nothing happens unless the painter is a blender of one of the item's
    // modes.
    void RefreshBrushPainter();

    void UpdateResetIndex() const;
    // The step before the item's run of unapplied painting that reaches back to resetIndex.
    int RunStart(const DovizIded::IDovizIdedDrawer& drawer, int resetIndex) const;
    void TrackOpen() const;
    void TrackSettings(const std::string& setting) const;
    // How the item's run of steps up to the current one was painted: automatically, by hand or both.
    std::string AppliedType() const;
    void TrackApply(const std::string& appliedType) const;
    void TrackReset() const;
    void SetIntensityImpl(int intensity);
    void ApplyIntensityChange() const;
    // The intensity setting in use, and another one in its place (the slider keeps its range of 1..100).
    TirvanePresets::IIntensitySetting& GetIntensitySetting() const { return *m_intensitySetting; }
    void ReplaceIntensitySetting(std::unique_ptr<TirvanePresets::IIntensitySetting> setting);
    // Another pane in place of the brush pane, which is deleted.
    void ReplaceControlPane(IControlPane* pane);
    // The colours as the document gave them back, without painting.
    void StoreColor(const Proc::Color& color) { m_color = color; }
    void StoreCustomColor(const Proc::Color& color) { m_customColor = color; }

    const std::string m_name;
    mutable int m_resetIndex = -1;
    // Fixed by a derived setting before an automatic application; wins over the computed index.
    int m_pinnedResetIndex = -1;
    std::string m_downloadedLibPath;
    bool m_downloadFailed = false;
    QPointer<IControlPane> m_controlPane;
    std::vector<std::reference_wrapper<const std::string>> m_paintModes;

private:
    // Bits of the setting statistics sent for the current document.
    enum Tracked : int
    {
        TrackedSize = 1,
        TrackedSoftness = 2,
        TrackedIntensity = 4,
        TrackedColor = 8,
        TrackedCustomColor = 16,
    };
    struct InitialValues
    {
        int size;
        int intensity;
        Proc::Color color;
    };

    void TrackOnce(Tracked bit, const std::string& setting);
    std::string PreferencesKey() const;

    RefCountImpl m_refCount;
    const Adjusters m_adjusters;
    const ToolTipSetting m_toolTip;
    int m_softness;
    const bool m_showSoftness;
    int m_size;
    std::unique_ptr<TirvanePresets::IIntensitySetting> m_intensitySetting;
    bool m_paintingOpen = false;
    const bool m_withButton;
    bool m_customColorChosen = false;
    Proc::Color m_color;
    Proc::Color m_customColor;
    const Proc::Color m_defaultCustomColor;
    const std::vector<Proc::Color> m_defaultColors;
    const InitialValues m_initialValues;
    int m_trackedSettings = 0;
    Proc::Color m_restoreCustomColor{0, 0, 0, 255};
};

// An item that paints a fixed list of effects; painters get copies of them.
class TIRVANERETOUCH_EXPORT EffectSetting : public RetouchSetting
{
    Q_OBJECT

public:
    EffectSetting(Initializer&& initializer, const std::vector<DovizIded::IEffectSettings::Ptr>& effects);
    ~EffectSetting() override;

protected:
    DovizIded::EffectsSettings CreateEffectSettingsImpl() const override;

    std::vector<DovizIded::IEffectSettings::Ptr> m_effects;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
