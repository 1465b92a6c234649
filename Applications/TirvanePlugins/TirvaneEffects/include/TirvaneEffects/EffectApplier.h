#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Painters/SettingsPainterEffectsPackage.h>

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>

namespace Zelbor {
namespace Tirvane {

class DocumentWork;

namespace TirvanePresets {
class IIntensitySetting;
}

namespace TirvaneEffects {

// Turns the gallery's gestures into edits of the document's filters package: a filter applied with its
// intensity replaces the filter applied before it while that package is the current step, an intensity
// drag runs live through the drawer's painter, Confirm closes the package so that the next filter starts
// a new one, and Reset takes the package off again.
//
// With a document work set, a filter renders the whole photo on the work's thread: the apply returns at
// once, the busy sign shows and the drawer counts as locked until the render ends. What the user asks for
// meanwhile waits for it and runs after it, in order: the intensity dragged (its last value painted as the
// drag paints it, once the render has ended), Confirm, or Reset (which takes the place of the rest).
class TIRVANEEFFECTS_EXPORT EffectApplier : public QObject, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    explicit EffectApplier(QObject* parent = nullptr);
    ~EffectApplier() override;

    // Where the filters render from now on; none renders on the calling thread.
    void SetWork(DocumentWork* work);

    // The id of the filter applied through the applier and not yet confirmed or reset; empty for none.
    const std::string& GetId() const;
    void SetId(const std::string& id);
    // The package index the next filter takes; -1 (as unsigned) for none.
    void SetResetIndex(unsigned index);

    // Applies the effects as the filters package with the intensity's value. While the document's drawer
    // is locked nothing is sent and the answer is false; otherwise true once the drawer has the package.
    // With a work, true once the render is asked for.
    bool ApplyEffect(const DovizIded::IEffectSettings::ConstList& effects,
                     const TirvanePresets::IIntensitySetting& intensity, const std::string& id);
    // One step of a live intensity drag (the intensity already holds the new value): a slider sends the
    // effects it controls, a blend the package's blend value, an intensity of kind none nothing. While the
    // work renders nothing is painted: the filter at the last value is sent when the drag ends.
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
    // What waits for the running job of the work.
    struct Queued
    {
        std::optional<DovizIded::EffectsSettings> apply;
        bool confirm = false;
        bool reset = false;
    };

    // The filter's settings at the intensity, without their package index.
    DovizIded::EffectsSettings Settings(const DovizIded::IEffectSettings::ConstList& effects,
                                        const TirvanePresets::IIntensitySetting& intensity,
                                        const std::string& id) const;
    bool Working() const;
    // Hands what waits to the work as one job: at once when the work is free, else after the running job.
    void RunQueued();

    QPointer<DocumentWork> m_work;
    Queued m_queued;
    // A drag of the intensity made while the work rendered: its last step, painted once the work has ended.
    struct HeldDrag
    {
        DovizIded::EffectsSettings settings;
        SP<DovizIded::SettingsPainterEffectsPackage> painter;
        std::string id;
        bool ended = false;
        // Confirm was asked for after the drag.
        bool confirm = false;
    };
    // Paints the held drag as the drag paints, and confirms after it when asked.
    void PaintHeldDrag();

    std::optional<HeldDrag> m_heldDrag;
    bool m_painting = false;
    bool m_locked = false;
    std::string m_packageName;
    int m_resetIndex = -1;
    std::string m_id;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
