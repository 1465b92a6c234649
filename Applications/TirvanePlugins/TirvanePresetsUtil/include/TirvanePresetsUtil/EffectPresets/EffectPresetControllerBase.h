#pragma once

#include <TirvanePresetsUtil/EffectPresets/EffectPresetControllerAbstract.h>
#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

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
    // A changed value with apply: one step of the live change (the first opens the painter run).
    void SetIntensity(int value, bool apply) override;
    // Closes the open run as one step.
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

    bool m_painting = false;
    bool m_enableOnApply = false;
    bool m_drawerLocked = false;
    std::string m_packageName;
    QPointer<DocumentWork> m_work;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
