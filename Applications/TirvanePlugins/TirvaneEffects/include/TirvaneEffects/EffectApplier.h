#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Effects/IEffectSettings.h>

#include <QObject>

#include <string>

namespace Zelbor {
namespace Tirvane {

namespace TirvanePresets {
class IIntensitySetting;
}

namespace TirvaneEffects {

// Turns the gallery's gestures into edits of the document's filters package: a filter applied with its
// intensity replaces the filter applied before it while that package is the current step, an intensity
// drag runs live through the drawer's painter, Confirm closes the package so that the next filter starts
// a new one, and Reset takes the package off again.
class TIRVANEEFFECTS_EXPORT EffectApplier : public QObject, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    explicit EffectApplier(QObject* parent = nullptr);
    ~EffectApplier() override;


    // The id of the filter applied through the applier and not yet confirmed or reset; empty for none.
    const std::string& GetId() const;
    void SetId(const std::string& id);
    // The package index the next filter takes; -1 (as unsigned) for none.
    void SetResetIndex(unsigned index);

    // Applies the effects as the filters package with the intensity's value. While the document's drawer
    // is locked nothing is sent and the answer is false; otherwise true once the drawer has the package.
    bool ApplyEffect(const DovizIded::IEffectSettings::ConstList& effects,
                     const TirvanePresets::IIntensitySetting& intensity, const std::string& id);
    // One step of a live intensity drag (the intensity already holds the new value): a slider sends the
    // effects it controls, a blend the package's blend value, an intensity of kind none nothing.
    void SetIntensity(const DovizIded::IEffectSettings::List& effects,
                      const TirvanePresets::IIntensitySetting& intensity, const std::string& id);
    // Ends the drag's painter run, if one is open.
    void IntensityChangeEnd();
    // Fixes the applied filter in the document: the next filter starts a new package.
    void Confirm();
    // Takes the filters package off the document, if it has one.
    void Reset();

    bool IsLocked() const { return m_locked; }

public slots:
    void OnCoreDrawerLock(bool locked);

private:
    bool m_painting = false;
    bool m_locked = false;
    std::string m_packageName;
    int m_resetIndex = -1;
    std::string m_id;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
