#pragma once

// A document drawer for the tool tests: it records the painter calls a tool makes (the order is what the
// tests check), answers them with prepared patches or throws where a test asks, and hands every other
// call to a real document's drawer when one is given.

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <QApplication>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
// In the drawer's namespace, so that the forwarded declarations read as the drawer's own.
namespace DovizIded {
namespace ToolTesting {

class RecordingDrawer : public DovizIded::IDovizIdedDrawer
{
public:
    using PaintPatch = DovizIded::IDovizIdedDrawerPainter::PaintPatch;
    using EffectsSettings = DovizIded::EffectsSettings;

    explicit RecordingDrawer(const SP<DovizIded::IDovizIdedDrawer>& inner = nullptr) : m_inner(inner) {}

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // The calls in order, as "PaintStart(3,4)", "Paint(5,6)", "PaintEffect(false)", "NeedsWaitCursor",
    // "PaintStop(7,8,false)", "ClearMask", "InvertMask"; MAX_POS is written MAX.
    std::vector<std::string> calls;
    // The painter call (its name) that throws next, once.
    std::string throwOn;
    // Patches handed out by PaintStart and Paint in turn; an empty frame when none is left.
    std::deque<PaintPatch> patches;
    bool needsWaitCursor = false;
    // Whether the application showed the busy cursor during each PaintStop (override or viewport cursor).
    std::function<bool()> busyProbe;
    std::vector<bool> busyAtStop;
    // The effect settings of each PaintEffect.
    std::vector<DovizIded::SettingsEffectMaskBlender> effects;
    // The selection mask GetSelectionMask answers (without an inner drawer).
    SP<Proc::IDataVideo> mask;

    PaintPatch PaintStart(int x, int y) override
    {
        Record("PaintStart(" + Pos(x) + "," + Pos(y) + ")", "PaintStart");
        return m_inner ? m_inner->PaintStart(x, y) : NextPatch();
    }
    PaintPatch Paint(int x, int y) override
    {
        Record("Paint(" + Pos(x) + "," + Pos(y) + ")", "Paint");
        return m_inner ? m_inner->Paint(x, y) : NextPatch();
    }
    void PaintEffect(const EffectsSettings& settings, bool exact) override
    {
        for (const auto& effect : settings.GetEffects()) {
            if (auto* package = dynamic_cast<const DovizIded::EffectsPackageWithBrushSettings*>(effect.get()))
                effects.push_back(package->GetSettings());
        }
        Record(std::string("PaintEffect(") + (exact ? "true" : "false") + ")", "PaintEffect");
        if (m_inner)
            m_inner->PaintEffect(settings, exact);
    }
    void PaintStop(int x, int y, bool onlyPrepare) override
    {
        if (busyProbe)
            busyAtStop.push_back(busyProbe());
        Record("PaintStop(" + Pos(x) + "," + Pos(y) + "," + (onlyPrepare ? "true" : "false") + ")",
               "PaintStop");
        if (m_inner)
            m_inner->PaintStop(x, y, onlyPrepare);
    }
    bool NeedsWaitCursor() const override
    {
        const_cast<RecordingDrawer*>(this)->Record("NeedsWaitCursor", "NeedsWaitCursor");
        return m_inner ? m_inner->NeedsWaitCursor() : needsWaitCursor;
    }
    void ClearMask(bool withEdge) override
    {
        Record("ClearMask", "ClearMask");
        if (m_inner)
            m_inner->ClearMask(withEdge);
    }
    void InvertMask() override
    {
        Record("InvertMask", "InvertMask");
        if (m_inner)
            m_inner->InvertMask();
    }
    SP<Proc::IDataVideo> GetSelectionMask(int step) const override
    {
        return m_inner ? m_inner->GetSelectionMask(step) : mask;
    }

    // Everything else belongs to the real drawer.
#include "RecordingDrawerForwarding.inc"

private:
    static std::string Pos(int value)
    {
        return value == DovizIded::IDovizIdedDrawerPainter::MAX_POS ? "MAX" : std::to_string(value);
    }
    void Record(const std::string& call, const std::string& name)
    {
        calls.push_back(call);
        if (throwOn == name) {
            throwOn.clear();
            throw std::runtime_error(name + " failed on purpose");
        }
    }
    PaintPatch NextPatch()
    {
        if (patches.empty())
            return PaintPatch();
        PaintPatch patch = patches.front();
        patches.pop_front();
        return patch;
    }
    DovizIded::IDovizIdedDrawer& Inner() const
    {
        if (!m_inner)
            throw std::logic_error("the recording drawer has no document");
        return *m_inner;
    }

    SP<DovizIded::IDovizIdedDrawer> m_inner;
    RefCountImpl m_refCount;
};

}  // namespace ToolTesting
}  // namespace DovizIded

namespace Tirvane {
namespace Testing {
using DovizIded::ToolTesting::RecordingDrawer;
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
