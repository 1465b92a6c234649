#pragma once

#include <TirvaneRetouch/Settings/FacesCache.h>
#include <TirvaneRetouch/Settings/IFaceSetting.h>
#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The items that change one face at a time (eye widening, face shape): the faces come from the shared
// cache (detected when needed), the user chooses one in the face picker, the item's effect is adapted to
// it and the slider sets the effect's strength (0..100 onto 0..1). The drop-down tip tells the detection
// state.
class TIRVANERETOUCH_EXPORT FaceToolsSettings : public EffectSetting, public FacesCache, public IFaceSetting
{
    Q_OBJECT

public:
    // Adapts the item's effects to one face (eye geometry, outline).
    using FaceEffectsBuilder =
        std::function<void(std::vector<DovizIded::IEffectSettings::Ptr>&, const Proc::Face&)>;

    // std::invalid_argument when the first effect has no "Strength".
    FaceToolsSettings(Initializer&& initializer, const std::vector<DovizIded::IEffectSettings::Ptr>& effects,
                      FaceEffectsBuilder faceEffectsBuilder);
    ~FaceToolsSettings() override;

    void Initialize(std::shared_ptr<IPaintTool> paintTool) override;
    std::pair<int, int> GetIntensityDisplayRange() const override { return {0, 100}; }
    void SetupFromEffectSettings(const DovizIded::EffectsSettings& settings) override;
    void OnStateUpdate(Event event) override;

    bool IsDownloadable() const override { return true; }
    std::string GetDownloadableLibName() const override { return GetLibraryName(); }
    // While the item waits for the library: a library that arrives is used at once, a failed download
    // is told in the tip.
    void SetDownloadedLibPath(const std::string& path) override;
    void SetDownloadFailed(bool failed) override;
    bool GetIsAvailable() const override;
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    Status GetStatus() const override { return m_status; }
    void SetActiveFace(int face) override;
    int GetActiveFace() const override { return m_activeFace; }
    const std::vector<Proc::Face>& GetFaces() const override { return m_faces; }
    void UserActionChanged(UserAction action) override;

    // Takes the faces from the cache, or detects them 100 ms later (another 100 ms after the wait tip).
    void DetectFaces();

signals:
    void retouchReady();
    void activeFaceChanged(int face);
    void initDrawingTool(IRetouchSetting* retouch);

protected:
    void SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                              const std::string& mode) override;
    void OnCacheReset() override;

private:
    void OnStatusChanged(Status status);
    void TakeCachedFaces();
    void ScheduledDetection();
    void RunDetection();
    void ApplyFaceSettings();
    // Opening on a step that holds the item's own effect: chooses the face that effect was adapted to.
    void TakeFaceOfEffect(const DovizIded::EffectsSettings& settings);
    void UpdateIntensity();

    Status m_status = Inactive;
    int m_activeFace = -1;
    std::vector<Proc::Face> m_faces;
    FaceEffectsBuilder m_faceEffectsBuilder;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
