/*
 * Applies a retouch item to the detected faces without manual painting. A click on the pane's
 * button leads to ProcessAutomatically, which uses the cached faces or first runs a delayed
 * detection, and then calls AutoApplyEffect. The general version paints the item's effect through
 * a mask of the eye contours as one undo step, while GlareRemoveSetting applies one glare effect
 * per face instead. m_waitingForFaces is set while a detection is pending and decides which tip is
 * shown. A latest step that is already automatic stops a second run.
 */
#include <TirvaneRetouch/Settings/AutomaticallySetting.h>
#include <TirvaneRetouch/UI/AutomaticallyWidget.h>

#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AutoGlareRemoveSettings.h>
#include <EditCore/Helpers/MaskFrame.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderBase.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>

#include <PictureParams/SettingsEffectDrawContours.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <QTimer>

#include <algorithm>
#include <typeinfo>

#include <glog/logging.h>

#include <boost/exception/diagnostic_information.hpp>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace {

const QString TIP_CONTEXT = QStringLiteral("Zelbor::Tirvane::TirvaneRetouch::DropDownTip");
const int DETECTION_DELAY_MS = 100;
const int FAILURE_TIP_MS = 3000;

}  // namespace

AutomaticallySetting::AutomaticallySetting(Initializer&& initializer,
                                           const std::vector<DovizIded::IEffectSettings::Ptr>& effects,
                                           bool downloadable)
    : EffectSetting(std::move(initializer), effects), m_downloadable(downloadable)
{
    // Items without a library keep the pane the base class made. The methods below that look for
    // an AutomaticallyWidget then do nothing to it.
    if (!m_downloadable)
        return;
    auto* pane = new AutomaticallyWidget(m_name, m_paintModes);
    connect(pane, &AutomaticallyWidget::processAutomatically, this,
            &AutomaticallySetting::OnProcessAutomatically);
    // The pane being replaced is deleted first, because its pointer is overwritten on the next
    // line.
    delete m_controlPane.data();
    m_controlPane = pane;
}

AutomaticallySetting::~AutomaticallySetting() = default;

void AutomaticallySetting::SetDownloadedLibPath(const std::string& path)
{
    // The button follows the path just passed in: an invalid path disables it.
    SetAutomaticButtonEnabled(LibraryIsValid(path));
    RetouchSetting::SetDownloadedLibPath(path);
}

void AutomaticallySetting::SetDownloadFailed(bool failed)
{
    // The cast gives null for a missing pane or one of another type, so the call is skipped. On
    // success an empty name is passed in place of the library's.
    if (auto* pane = qobject_cast<AutomaticallyWidget*>(m_controlPane.data()))
        pane->SetMissingLibrary(failed ? QString::fromStdString(GetLibraryName()) : QString());
    RetouchSetting::SetDownloadFailed(failed);
}

// Both base classes have this method and are called by name; leaving one out would leave that base
// without the controller.
void AutomaticallySetting::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    RetouchSetting::SetWorkspaceController(controller);
    FacesCache::SetWorkspaceController(controller);
}

void AutomaticallySetting::OnProcessAutomatically()
{
    // Covers failures up to the moment the timer is set. The detection runs later, outside this
    // call, and so has a guard of its own.
    if (!LoggedCall("Applying a retouch item automatically", [this] { ProcessAutomatically(); })) {
        m_waitingForFaces = false;
        ShowTip(TIP_CONTEXT, QStringLiteral("Face recognition failed. Please use the manual mode"), 1,
                FAILURE_TIP_MS);
        emit retouchUpdated();
    }
}

// Takes one of three ways: valid cached faces are used at once, a valid library starts a
// detection, and with neither the button is disabled.
void AutomaticallySetting::ProcessAutomatically()
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
    // Clicking again straight after an automatic step does nothing, so the effect is not applied
    // twice.
    if (LatestStepIsAutomatic(*drawer))
        return;
    if (GetCache().IsValid()) {
        UpdateTip();
        AutoApplyEffect();
    } else if (LibraryIsValid(m_downloadedLibPath)) {
        m_waitingForFaces = true;
        UpdateTip();
        // The wait tip shows before the detection holds the interface thread.
        QTimer::singleShot(DETECTION_DELAY_MS, this, [this] {
            // Qt drops the timer call if this object is destroyed before the delay ends. A failure
            // in detecting or applying invalidates the cache, so the next click detects again. The
            // flag is cleared in both cases before UpdateTip reads it.
            if (!LoggedCall("Detecting faces for a retouch item", [this] { DetectAndApply(); }))
                GetCache().Invalidate();
            m_waitingForFaces = false;
            UpdateTip();
        });
    } else {
        SetAutomaticButtonEnabled(false);
    }
}

void AutomaticallySetting::DetectAndApply()
{
    if (SearchFaces(m_downloadedLibPath))
        AutoApplyEffect();
}

void AutomaticallySetting::UpdateTip()
{
    // Waiting is tested first, because the cache can still be empty at that point and would bring
    // up the failure tip.
    if (m_waitingForFaces)
        ShowTip(TIP_CONTEXT, QStringLiteral("Please wait while faces are being detected."), 2, 0);
    else if (GetCache().IsEmpty())
        ShowTip(TIP_CONTEXT, QStringLiteral("Face recognition failed. Please use the manual mode"), 1,
                FAILURE_TIP_MS);
    else
        HideTip();
    emit retouchUpdated();
}

bool AutomaticallySetting::LatestStepIsAutomatic(const DovizIded::IDovizIdedDrawer& drawer) const
{
    // The record comes back by value: it holds the painter while it is read.
    const DovizIded::PaintRecord record = drawer.GetPaintRecord(-1);
    // The pointer cast gives null both for a record without a painter and for a painter of another
    // type; neither counts as automatic.
    const auto* latest = dynamic_cast<const DovizIded::SettingsPainter*>(record.painter.get());
    return latest && !latest->GetAutomaticMark().empty();
}

// Paints the item's effect over the faces and puts the current painter back afterwards, whether or
// not the stroke succeeds. A null mask means there are no contours, and the method returns before
// it opens an undo group.
void AutomaticallySetting::AutoApplyEffect()
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
    const SP<Proc::IDataVideo> mask = CreateMaskFromFaces(*drawer);
    if (!mask)
        return;
    const SP<DovizIded::ISettingsPainter> current = drawer->GetSettingsPainter();
    if (!current)
        throw std::bad_cast();
    // The step keeps a marked copy of the painter; the painter the tools go on with is never marked.
    const DovizIded::ISettingsPainter::Ptr marked = current->Clone();
    // The cast can throw, so it comes before BeginGroup, while there is no group to close.
    dynamic_cast<DovizIded::SettingsPainter&>(*marked).SetAutomaticMark(AUTO);
    using Painter = DovizIded::IDovizIdedDrawerPainter;
    // The mask becomes the selection (a step of its own) and the stroke paints through it: both are
    // undone and redone as one.
    const SP<DovizIded::IDovizIdedUndoBase> undo = GetWorkspaceController(true)->GetUndoEngine();
    undo->BeginGroup();
    try {
        drawer->SetSettingsPainter(marked, mask);
        drawer->PaintStart(Painter::MAX_POS, Painter::MAX_POS);
        drawer->PaintStop(Painter::MAX_POS, Painter::MAX_POS, false);
    } catch (...) {
        // The stroke is cancelled while the group is still open, then the group is closed and the
        // unmarked painter restored without the mask. Rethrowing lets the LoggedCall around the
        // run report the failure.
        drawer->Cancel(true);
        undo->EndGroup();
        drawer->SetSettingsPainter(current, nullptr);
        throw;
    }
    undo->EndGroup();
    drawer->SetSettingsPainter(current, nullptr);
}

// Collects two eye contours per face, so three faces give six, and draws them one after another on
// the same frame. Returns null when there are no faces.
SP<Proc::IDataVideo> AutomaticallySetting::CreateMaskFromFaces(
    const DovizIded::IDovizIdedDrawer& drawer) const
{
    std::vector<Proc::Face::Points> contours;
    for (const Proc::Face& face : GetCache().GetFaceSettings().Faces) {
        contours.push_back(face.eyes.first.points);
        contours.push_back(face.eyes.second.points);
    }
    if (contours.empty())
        return nullptr;
    const SP<Proc::IOneInputEffectVideo> draw =
        Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
            Proc::SettingsEffectDrawContours::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
    SP<Proc::IDataVideo> mask = DovizIded::CoreUtil::CreateMaskFrame(drawer);
    for (const Proc::Face::Points& contour : contours) {
        draw->SetSettings(Proc::SettingsEffectDrawContours(contour, Proc::Color::White(0)));
        draw->Process(mask);
    }
    return mask;
}

// Loads the item's effects, along with its names and reset index, into the painter that is about
// to be used. The painter must be a SettingsPainterEffectBlenderBase; the reference cast throws
// for another type.
void AutomaticallySetting::SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                                                const std::string& mode)
{
    RetouchSetting::SettingsProviderImpl(painter, mode);
    auto& blender = dynamic_cast<DovizIded::SettingsPainterEffectBlenderBase&>(*painter);
    DovizIded::EffectsSettings package = CreateEffectSettings();
    package.GetPackage().SetPaintModeName(mode);
    package.GetPackage().SetName(GetPackageName());
    package.GetPackage().SetItemName(m_name);
    // Where the item's run began, so that the stroke's step counts as the item's unapplied painting.
    package.GetPackage().SetResetIndex(m_resetIndex);
    package.GetPackage().SetCurrentTool(DovizIded::IToolsId::Retouch);
    blender.SetEffectsSettings(package);
}

void AutomaticallySetting::SetAutomaticButtonEnabled(bool enabled)
{
    if (auto* pane = qobject_cast<AutomaticallyWidget*>(m_controlPane.data()))
        pane->SetButtonEnabled(enabled);
}

// Passes no effects to the base class, because AutoApplyEffect below builds them from the faces.
GlareRemoveSetting::GlareRemoveSetting(Initializer&& initializer)
    : AutomaticallySetting(std::move(initializer), {}, true)
{
}

GlareRemoveSetting::~GlareRemoveSetting() = default;

// Needs neither mask nor painter: the effects go to the drawer in a single package. Two faces give
// a package of two glare effects.
void GlareRemoveSetting::AutoApplyEffect()
{
    const std::vector<Proc::Face>& faces = GetCache().GetFaceSettings().Faces;
    if (faces.empty())
        return;
    // The index is brought up to date first, because the package copies it below.
    if (m_resetIndex == -1)
        UpdateResetIndex();
    const SP<DovizIded::IDovizIdedDrawer> drawer = GetWorkspaceController(true)->GetTirvaneDrawer();
    DovizIded::EffectsSettings package;
    package.GetPackage().SetName(GetPackageName());
    package.GetPackage().SetItemName(m_name);
    package.GetPackage().SetStepIndex(drawer->GetCurrentPosition());
    package.GetPackage().SetResetIndex(m_resetIndex);
    package.GetPackage().SetCurrentTool(DovizIded::IToolsId::Retouch);
    for (const Proc::Face& face : faces) {
        Proc::SettingsEffectAutoGlareRemove glare;
        glare.Face = face;
        package.GetEffects().push_back(
            DovizIded::IEffectSettings::Ptr(new DovizIded::AutoGlareRemoveSettings(glare)));
    }
    drawer->ApplyEffectsSettings(package, {});
}

// Automatic glare removal leaves no painter in the record, so a record with one comes from a brush
// stroke. Otherwise the step must carry this item's package and item names and consist of
// automatic glare effects only. The check for an empty list is needed because std::all_of is true
// for an empty range.
bool GlareRemoveSetting::LatestStepIsAutomatic(const DovizIded::IDovizIdedDrawer& drawer) const
{
    if (drawer.GetPaintRecord(-1).painter)
        return false;
    const DovizIded::EffectsSettings latest = drawer.GetSettingsCore(-1).GetEffectsSettings();
    const DovizIded::IEffectSettings::List& effects = latest.GetEffects();
    return latest.GetPackage().GetName() == GetPackageName() && latest.GetPackage().GetItemName() == m_name &&
           !effects.empty() && std::all_of(effects.begin(), effects.end(), [](const auto& effect) {
               return effect && effect->GetClassId() == Proc::SettingsEffectAutoGlareRemove::CLASS_ID;
           });
}

void GlareRemoveSetting::SettingsProviderImpl(const SP<DovizIded::ISettingsPainter>& painter,
                                              const std::string& mode)
{
    // Calls RetouchSetting directly and passes over the AutomaticallySetting version, since this
    // painter takes its names through its own setters and not through an effects package.
    RetouchSetting::SettingsProviderImpl(painter, mode);
    auto& brush = dynamic_cast<DovizIded::SettingsPainterEffectBrush&>(*painter);
    brush.SetPackageName(GetPackageName());
    brush.SetItemName(m_name);
    brush.SetStepIndex(m_resetIndex);
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
