#include "Document/HistoryEditor.h"

#include "Document/StepTransaction.h"
#include "History/History.h"
#include "Paint/PreviewRender.h"
#include "Render/FrameTools.h"
#include "Render/RenderCancelled.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Painters/SettingsPainterEffectsPackage.h>

#include <PictureParams/SettingsEffectEmpty.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace Zelbor {
namespace DovizIded {
namespace {

using EditorClock = std::chrono::steady_clock;

// An effects set that only ends its package where the image stands: nothing but EmptySettings, under no
// package name or as the apply of one item of a package (its item named). The image stays as it is.
bool EndsPackage(const EffectsSettings& settings)
{
    const EffectsSettingsPackage& package = settings.GetPackage();
    if ((!package.GetName().empty() && package.GetItemName().empty()) || settings.GetEffects().empty())
        return false;
    for (const IEffectSettings::Ptr& effect : settings.GetEffects()) {
        if (!effect || effect->GetClassId() != Proc::SettingsEffectEmpty::CLASS_ID)
            return false;
    }
    return true;
}

// The resolution a step's effects give the image; -1 when they leave it.
double ResolutionOf(const EffectsSettings& settings)
{
    double resolution = -1.0;
    for (const IEffectSettings::Ptr& effect : settings.GetEffects()) {
        const ResizeSettings* resize = dynamic_cast<const ResizeSettings*>(effect.get());
        if (resize != nullptr && !resize->IsEmpty() && resize->GetResolution() > 0.0)
            resolution = resize->GetResolution();
    }
    return resolution;
}

// The record of a selection of marks: the box of its object marks, the painter of paint, a plain blender.
MaskInfo::MaskInfoEx SelectionRecordOfMarks(const Proc::IDataVideo& selection, const PaintRecord& paint)
{
    const Proc::ConstPlane plane = selection.GetPlane(0);
    int left = -1, right = -1, top = -1, bottom = -1;
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        const std::uint8_t* row = plane.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < selection.GetFrameInfo()->width; ++x) {
            if (row[x] != BrushConstants::INDEX_SELECT_FOREGROUND)
                continue;
            left = left < 0 ? static_cast<int>(x) : std::min(left, static_cast<int>(x));
            right = std::max(right, static_cast<int>(x));
            top = top < 0 ? static_cast<int>(y) : top;
            bottom = static_cast<int>(y);
        }
    }
    MaskInfo::MaskInfoEx record;
    record.SetXRange({left, right});
    record.SetYRange({top, bottom});
    record.SetSettingsPainter(paint.painter);
    record.SetBlenderInitializer(Blender::IBlender::Initializer(0, Proc::Color(), false));
    return record;
}

}  // namespace

HistoryEditor::HistoryEditor(IDocumentCore& document, History& history, EffectRunner& runner,
                             EffectRunner& searchRunner)
    : m_document(document), m_history(history), m_runner(runner), m_searchRunner(searchRunner)
{
}

bool HistoryEditor::Apply(const EffectsSettings& settings, const SettingsCore* frameSettings,
                          const IDocumentCore::PaintedStep* paint)
{
    StepTransaction transaction(m_document);
    return transaction.Run("Applying effects", [&] {
        SP<EffectsSettings> own = settings.Clone();
        EffectsSettingsPackage& package = own->GetPackage();
        const int current = m_history.Current();
        const HistoryStep& currentStep = m_history.At(current);

        HistoryStep step;
        int truncateTo = -1;
        if (EndsPackage(*own)) {
            step.kind = HistoryStep::Kind::Identity;
            step.source = current;
        } else {
            step.kind = HistoryStep::Kind::Effects;
            const int index = package.GetIndex();
            if (index >= 0 && m_history.FindPackage(package.GetName(), index) >= 0) {
                // The package in use gives way: its steps and everything after them are dropped.
                truncateTo = index;
                step.source = index;
            } else if (index >= 0) {
                step.source = std::min(index, current);
            } else if (currentStep.CarriesPackage(package.GetName())) {
                step.source = currentStep.PackageBasis();
            } else {
                step.source = current;
            }
        }
        package.SetIndex(step.source);
        step.tool = m_document.ToolOr(package);
        step.selectionMask = currentStep.selectionMask;
        step.selectionRecord = m_document.SelectionRecordOf(current);
        if (paint != nullptr) {
            step.paint = paint->record;
            step.selectionMask = paint->selectionMask;
            step.selectionRecord = paint->selectionRecord;
        }

        const HistoryStep& sourceStep = m_history.At(step.source);
        double resolution = sourceStep.settings.GetPassThroughSettings().GetResolution();
        if (frameSettings != nullptr) {
            step.settings = *frameSettings;
            if (frameSettings->GetPassThroughSettings().HasResolution())
                resolution = frameSettings->GetPassThroughSettings().GetResolution();
        }
        const double ownResolution = ResolutionOf(*own);
        if (ownResolution > 0.0)
            resolution = ownResolution;
        step.settings.GetPassThroughSettings().SetResolution(resolution);
        step.settings.SetEffectsSettings(*own);

        SP<Proc::IDataVideo> frame = transaction.BaseFrameAt(step.source);
        if (step.kind == HistoryStep::Kind::Effects) {
            if (!PreviewRender::IsFullSize(*own))
                transaction.Waiting();
            EffectRunner::Context context = m_document.RenderContext();
            context.selectionMask = step.selectionMask;
            const EditorClock::time_point start = EditorClock::now();
            // The steps' frames keep the working format the painters work in: an effect that ends in
            // another (a conversion to three channels) leaves its result opaque in it.
            frame = FrameTools::ToWorkingFormat(m_runner.Run(*own, frame, context));
            step.renderSeconds = std::chrono::duration<double>(EditorClock::now() - start).count();
        }
        transaction.Append(std::move(step), frame, IDrawerEventHandler::FrameNewStep, truncateTo);
        transaction.Track(own->GetStatisticSettings());
    });
}

void HistoryEditor::EndPackage()
{
    StepTransaction transaction(m_document);
    transaction.Run("Applying", [&] {
        const HistoryStep& currentStep = m_history.At(m_history.Current());
        HistoryStep step;
        step.tool = m_document.CurrentTool();
        step.selectionMask = currentStep.selectionMask;
        step.selectionRecord = m_document.SelectionRecordOf(m_history.Current());
        AppendIdentityStep(transaction, std::move(step), IDrawerEventHandler::FrameNewStep);
    });
}

void HistoryEditor::AppendFrameStep(StepTransaction& transaction, const SP<Proc::IDataVideo>& frame,
                                    const SettingsCore& settings, const ToolsId& tool,
                                    const PaintRecord& paint)
{
    const int current = m_history.Current();
    const HistoryStep& currentStep = m_history.At(current);
    SP<Proc::IDataVideo> working = FrameTools::ToWorkingFormat(frame);
    HistoryStep step;
    step.kind = HistoryStep::Kind::Frame;
    step.source = current;
    step.settings = settings;
    step.settings.SetEffectsSettings(*settings.GetEffectsSettings().Clone());
    step.tool = m_document.ToolOr(tool);
    step.paint = paint;
    const Conf::FrameInfo& size = *working->GetFrameInfo();
    if (size.width == currentStep.frameInfo.width && size.height == currentStep.frameInfo.height) {
        // A selection of the old size would mark nothing of an image of another.
        step.selectionMask = currentStep.selectionMask;
        step.selectionRecord = m_document.SelectionRecordOf(current);
    }
    transaction.Append(std::move(step), working, IDrawerEventHandler::FrameNewStep);
}

void HistoryEditor::AppendIdentityStep(StepTransaction& transaction, HistoryStep step, std::int32_t kind)
{
    const int current = m_history.Current();
    SP<Proc::IDataVideo> frame = transaction.FrameAt(current);
    step.kind = HistoryStep::Kind::Identity;
    step.source = current;
    step.settings.GetPassThroughSettings().SetResolution(
        m_history.At(current).settings.GetPassThroughSettings().GetResolution());
    // A package the step kept goes on from its own basic frame.
    EffectsSettingsPackage& package = step.settings.GetEffectsSettings().GetPackage();
    if (package.GetName().empty())
        package.SetIndex(current);
    transaction.Append(std::move(step), frame, kind);
}

void HistoryEditor::AppendSelectionStep(const SP<Proc::IDataVideo>& mask, const MaskInfo::MaskInfoEx& record,
                                        const PaintRecord& paint)
{
    StepTransaction transaction(m_document);
    transaction.Run("Changing the selection", [&] {
        HistoryStep step;
        step.tool = m_document.ToolOr(paint.toolsId);
        step.paint = paint;
        // Under the painter of the current step's package the selection step keeps that package, so that
        // the package's next run goes on from its basic frame through the new selection.
        const auto* painter = dynamic_cast<const SettingsPainterEffectsPackage*>(paint.painter.get());
        const HistoryStep& currentStep = m_history.At(m_history.Current());
        if (painter != nullptr && currentStep.CarriesPackage(painter->GetPackageName())) {
            step.settings.SetEffectsSettings(*currentStep.settings.GetEffectsSettings().Clone());
            step.settings.GetEffectsSettings().GetPackage().SetIndex(currentStep.PackageBasis());
        }
        step.selectionMask = mask;
        step.selectionRecord = record;
        step.selectionRecord.SetMask(mask);
        AppendIdentityStep(transaction, std::move(step), IDrawerEventHandler::FrameMaskChanged);
    });
}

bool HistoryEditor::ApplySelectionEffects(const EffectsSettings& settings, const PaintRecord& paint)
{
    StepTransaction transaction(m_document);
    return transaction.Run("Finding the selection", [&] {
        const int current = m_history.Current();
        const std::uint64_t searched = m_history.At(current).id;
        const SP<Proc::IDataVideo> frame = transaction.FrameAt(current);
        transaction.Waiting();
        EffectRunner::Context context = m_document.RenderContext();
        context.selectionMask = m_history.At(current).selectionMask;
        SP<Proc::IDataVideo> found;
        context.selectionFound = [&found](const SP<Proc::IDataVideo>& selection) { found = selection; };
        // A neural search takes seconds on a large photo: meanwhile the document answers its other callers
        // (the brush, the painter, the marks) instead of keeping them waiting.
        const IEffectSettings::List effects = settings.GetEffects();
        transaction.Unlocked([&] { m_searchRunner.Run(effects, frame, context); });
        if (m_history.Current() != current || m_history.At(current).id != searched)
            BOOST_THROW_EXCEPTION(
                AddStack(RenderCancelled("The history moved while the selection was searched")));
        if (!found) {
            transaction.Move(current, -1, IDrawerEventHandler::FrameNewStep);
            return;
        }
        HistoryStep step;
        step.tool = m_document.ToolOr(paint.toolsId);
        step.paint = paint;
        step.selectionMask = found;
        step.selectionRecord = SelectionRecordOfMarks(*found, paint);
        step.selectionRecord.SetMask(found);
        AppendIdentityStep(transaction, std::move(step), IDrawerEventHandler::FrameMaskChanged);
    });
}

bool HistoryEditor::CanUndo() const
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    return m_history.UndoTarget() >= 0;
}

bool HistoryEditor::CanRedo() const
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    return m_history.RedoTarget() >= 0;
}

void HistoryEditor::Undo()
{
    StepTransaction transaction(m_document);
    const int target = m_history.UndoTarget();
    if (target < 0)
        return;
    transaction.Run("Undo", [&] {
        transaction.FrameAt(target);
        transaction.Move(target, m_history.Current(), IDrawerEventHandler::FrameUndo);
    });
}

void HistoryEditor::Redo()
{
    StepTransaction transaction(m_document);
    const int target = m_history.RedoTarget();
    if (target < 0)
        return;
    transaction.Run("Redo", [&] {
        transaction.FrameAt(target);
        transaction.Move(target, target, IDrawerEventHandler::FrameRedo);
    });
}

void HistoryEditor::BeginGroup()
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    m_history.BeginGroup();
}

void HistoryEditor::EndGroup()
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    m_history.EndGroup();
}

void HistoryEditor::JoinSteps(int step)
{
    std::lock_guard<std::recursive_mutex> lock(m_document.Mutex());
    m_history.Join(step);
}

void HistoryEditor::ReturnTo(const ResetPackageRequest& request)
{
    StepTransaction transaction(m_document);
    const int index = std::max(0, static_cast<int>(request.index));
    const int current = m_history.Current();
    if (index > (request.asUndo ? m_history.Last() : current))
        BOOST_THROW_EXCEPTION(
            AddStack(DovizIdedException("No step " + std::to_string(request.index) + " to return to")));
    const std::string what = "Returning to step " + std::to_string(index);
    transaction.Run(what.c_str(), [&] {
        SP<Proc::IDataVideo> frame = transaction.FrameAt(index);
        if (request.asUndo) {
            transaction.Move(index, index != current ? std::max(index, current) : -1,
                             IDrawerEventHandler::FrameReset);
            return;
        }
        const HistoryStep& currentStep = m_history.At(current);
        HistoryStep step;
        step.kind = HistoryStep::Kind::Reset;
        step.source = index;
        step.tool = request.toolsId;
        if (request.keepSelection) {
            step.selectionMask = currentStep.selectionMask;
            step.selectionRecord = m_document.SelectionRecordOf(current);
        }
        step.settings.GetPassThroughSettings().SetResolution(
            m_history.At(index).settings.GetPassThroughSettings().GetResolution());
        EffectsSettingsPackage package(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET);
        package.SetIndex(current);
        package.SetResetIndex(index);
        package.SetCurrentTool(request.toolsId);
        step.settings.GetEffectsSettings().SetPackage(package);
        transaction.Append(std::move(step), frame,
                           index == 0 ? IDrawerEventHandler::FrameRefresh : IDrawerEventHandler::FrameReset);
    });
}

}  // namespace DovizIded
}  // namespace Zelbor
