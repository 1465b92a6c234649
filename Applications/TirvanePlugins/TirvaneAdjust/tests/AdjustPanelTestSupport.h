#pragma once

// The adjust panel's tests without a real document: a drawer that answers what the panel asks of the
// current frame, an undo engine that keeps its reset requests, a document around both, a paint tool that
// keeps the panel's mode registrations and fills a mode's painter when asked, and a slider drag.

#include "AdjustTestSupport.h"

#include <TirvaneAdjust/UI/OneAdjustEffectSettingsWidget.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <Testing/ToolPanelDocument.h>
#include <Testing/WorkspaceControllerFake.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {

class PanelDrawer : public AdjustDrawer
{
public:
    Value GetCurrentToolID() const override { return toolId; }
    bool HasMarks(const std::vector<int>&) const override { return marks; }
    unsigned GetFrameCount() const override { return frames; }
    DovizIded::PaintRecord GetPaintRecord(int) const override { return record; }
    bool CanInvertSelection() const override { return false; }

    Value toolId = DovizIded::IToolsId::Adjust;
    bool marks = false;
    unsigned frames = 1;
    DovizIded::PaintRecord record;
};

class UndoProbe : public DovizIded::IDovizIdedUndoBase
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    bool CanUndo() const override { return false; }
    bool CanRedo() const override { return false; }
    void Undo() override {}
    void Redo() override {}
    std::uint64_t MemorySize() const override { return 0; }
    void BeginGroup() override {}
    void EndGroup() override {}
    void JoinSteps(int) override {}
    void ResetEffectsPackage(const DovizIded::ResetPackageRequest& request) override
    {
        resets.push_back(request);
    }

    std::vector<DovizIded::ResetPackageRequest> resets;

private:
    RefCountImpl m_refCount;
};

class PanelDocument : public Zelbor::Testing::WorkspaceControllerFake
{
public:
    SP<DovizIded::IDovizIdedDrawer> GetTirvaneDrawer() const override { return drawer; }
    SP<DovizIded::IDovizIdedUndoBase> GetUndoEngine() const override { return undo; }
    DovizIded::IStatisticsEventHandler* GetStatisticsEventHandler() const override
    {
        return const_cast<Zelbor::Testing::RecordingStatistics*>(&statistics);
    }

    SP<PanelDrawer> drawer{new PanelDrawer()};
    SP<UndoProbe> undo{new UndoProbe()};
    Zelbor::Testing::RecordingStatistics statistics;
};

// Keeps what each mode was registered with; the active mode's painter is filled anew on every
// UpdatePainterSettings, as the editing window's registry does.
class PaintToolProbe : public IPaintTool
{
public:
    struct Mode
    {
        QPointer<QAbstractButton> button;
        BrushSettingsFactory brush;
        PainterConfigurator painter;
    };

    void AddControlToGroup(QPointer<QAbstractButton>, const std::string&) override {}
    void AddControlWithSettingsToGroup(QPointer<QAbstractButton>, const std::string&,
                                       BrushSettingsFactory) override
    {
    }
    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                              BrushSettingsFactory brush,
                                              PainterConfigurator painter) override
    {
        order.push_back(mode);
        modes[mode] = Mode{button, std::move(brush), std::move(painter)};
    }
    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton>, const std::string&,
                                              PainterConfigurator) override
    {
    }
    void ActivateMode(const std::string& mode) override
    {
        activations.push_back(mode);
        active = mode;
    }
    bool IsModeRestorable(const std::string&) override { return false; }
    const std::string& GetActiveMode() override { return active; }
    const std::string& GetPreviousMode() override { return active; }
    const std::string& GetRestorableMode() override { return active; }
    void OnScaleChanged(double) override {}
    QAbstractButton* GetActiveButton() override { return nullptr; }
    void UpdatePainterSettings() override
    {
        SP<DovizIded::SettingsPainterOneInputEffectStub> painter =
            DovizIded::SettingsPainterOneInputEffectStub::Create();
        modes.at(active).painter(painter);
        refreshes.push_back(painter);
    }

    std::vector<std::string> order;
    std::map<std::string, Mode> modes;
    std::vector<std::string> activations;
    std::string active = PaintTools::ADJUST_DEFAULT;
    // The painters filled by UpdatePainterSettings, in order.
    std::vector<SP<DovizIded::SettingsPainterOneInputEffectStub>> refreshes;
};

// A drag of the slider from its value to another, one step at a time, as the mouse makes it.
inline void Drag(TirvaneAdjust::OneAdjustEffectSettingsWidget& slider, int to)
{
    emit slider.valueChangeStarted();
    for (int value = slider.GetValue(); value != to;) {
        value += value < to ? 1 : -1;
        slider.Slider()->setValue(value);
    }
    emit slider.valueChangeFinished();
}

// Lets the drawer events the panel re-posts arrive.
inline void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
