#pragma once

#include <TirvaneRetouch/Settings/FacesCache.h>
#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
class IDovizIdedDrawer;
}  // namespace DovizIded

namespace Tirvane {
namespace TirvaneRetouch {

// An item that can also be applied on every detected face at once: its pane's automatic button detects
// the faces when needed (with the downloaded recognition library) and applies the item in one step,
// telling the user what happens in the drop-down tip.
class TIRVANERETOUCH_EXPORT AutomaticallySetting : public EffectSetting, public FacesCache
{
    Q_OBJECT

public:
    AutomaticallySetting(Initializer&& initializer,
                         const std::vector<DovizIded::IEffectSettings::Ptr>& effects, bool downloadable);
    ~AutomaticallySetting() override;

    bool IsDownloadable() const override { return m_downloadable; }
    // The automatic button works only with a usable library file.
    void SetDownloadedLibPath(const std::string& path) override;
    // A failed download: the automatic button's tool tip names the missing library.
    void SetDownloadFailed(bool failed) override;
    std::string GetDownloadableLibName() const override { return GetLibraryName(); }
    bool GetIsAvailable() const override { return !m_waitingForFaces; }

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

public slots:
    // The automatic button: failures are logged and reported in the tip, never thrown out of the slot.
    void OnProcessAutomatically();

protected:
    // Applies the item on the cached faces: one stroke of the current painter, marked as automatic,
    // over the eyes of every face.
    virtual void AutoApplyEffect();
    // Whether the document's latest step already is an automatic application of the item.
    virtual bool LatestStepIsAutomatic(const DovizIded::IDovizIdedDrawer& drawer) const;
    // A mask with the eye contours of every cached face filled; null without a face.
    SP<Proc::IDataVideo> CreateMaskFromFaces(const DovizIded::IDovizIdedDrawer& drawer) const;
    void SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                              const std::string& mode) override;

    void UpdateTip();

private:
    void ProcessAutomatically();
    void DetectAndApply();
    void SetAutomaticButtonEnabled(bool enabled);

    bool m_waitingForFaces = false;
    const bool m_downloadable;
};

// The glare item: applied automatically, it adds one glare-removal effect per face in one step.
class TIRVANERETOUCH_EXPORT GlareRemoveSetting : public AutomaticallySetting
{
    Q_OBJECT

public:
    explicit GlareRemoveSetting(Initializer&& initializer);
    ~GlareRemoveSetting() override;

protected:
    void AutoApplyEffect() override;
    // The latest step is the item's step of glare removals on the faces.
    bool LatestStepIsAutomatic(const DovizIded::IDovizIdedDrawer& drawer) const override;
    void SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                              const std::string& mode) override;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
