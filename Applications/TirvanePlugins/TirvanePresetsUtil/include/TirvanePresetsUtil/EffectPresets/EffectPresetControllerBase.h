#pragma once

#include <TirvanePresetsUtil/EffectPresets/EffectPresetControllerAbstract.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Painters/SettingsPainterEffectsPackage.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QObject>
#include <QPointer>

#include <string>

namespace Zelbor {
namespace Tirvane {

namespace TirvanePresets {

// A preset that goes onto the document as a package of the given name: applying the same preset again
// replaces its application, an intensity drag is one painter run ending as one step, and nothing is
// applied while the editing core's drawer is locked. Given a document work, the apply runs there, off the
// interface thread: the preset shows as chosen at once and the frame of its step follows.
class TIRVANEPRESETSUTIL_EXPORT EffectPresetControllerBase : public QObject,
                                                             public EffectPresetControllerAbstract
{
    Q_OBJECT

public:
    explicit EffectPresetControllerBase(const std::string& packageName);
    EffectPresetControllerBase(const EffectPresetControllerBase& other);
    ~EffectPresetControllerBase() override;

    bool ApplySettingsOnProgress() const override;
    // A changed value with apply: one step of the live change (the first opens the painter run). While
    // the core is busy with an earlier release of this preset's work the value is only kept.
    void SetIntensity(int value, bool apply) override;
    // Closes the open run as one step; given a document work, its full-size render runs there. A value
    // kept while that work was busy renders after it, as a whole run of its own (the latest one wins).
    void IntensityChangeEnd() override;
    // The record, then "intensity": its "type" and the intensity setting under its class id.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;

    const std::string& GetPackageName() const { return m_packageName; }
    // Where applies run from now on (null: on the caller's thread); copies share it.
    void SetWork(DocumentWork* work) { m_work = work; }

public slots:
    void OnCoreDrawerLock(bool locked);

protected:
    bool ApplyInternal() override;
    void ResetInternal() override;

private:
    void RegisterReceivers();
    // Reads the document for the apply of the preset as it stands now and returns the apply itself.
    DocumentWork::Job PrepareApply();
    // The effects and the painter of a change of the intensity to its current value; false when the
    // preset's intensity is of no kind that paints.
    bool MakeIntensityChange(DovizIded::EffectsSettings& settings,
                             SP<DovizIded::SettingsPainterEffectsPackage>& painter);

    bool m_painting = false;
    bool m_enableOnApply = false;
    bool m_drawerLocked = false;
    // The intensity was changed while this preset's work was busy, and not rendered yet.
    bool m_changedWhileBusy = false;
    std::string m_packageName;
    QPointer<DocumentWork> m_work;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
