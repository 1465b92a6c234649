/*
 * Keeps the mode buttons, the drawing tool and the drawer's settings of one view in step. A button
 * click runs ConfigurePainter, which records the mode, swaps the drawing tool, hands the drawer a
 * new settings painter and then lets UpdateSettings send the brush. Tools of the modes in
 * s_cachedPaintModes are built once per document and follow its events even while idle; the others
 * are built anew at a switch and caught up by replaying the shapes. Clicks have no effect until
 * SetWorkspaceController has supplied a live document, because ConfigurePainter returns at once
 * without m_drawer.
 */
#include <TirvaneUtil/DrawingTools/PaintDrawingTools.h>

#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>
#include <TirvaneUtil/DrawingTools/INeedsCaching.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/Utils/ToolTipManager.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Shapes/ShapeType.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/throw_exception.hpp>

#include <glog/logging.h>

#include <memory>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

namespace {

// An event head naming where the registry made the event.
template <class Event>
Event PaintRegistryEvent(std::int32_t line)
{
    // The function field is left to the caller, since __func__ in here would name this helper; the
    // line is passed in for the same reason.
    Event event;
    event.file = __FILE__;
    event.line = line;
    return event;
}

const IPaintToolsRegistrator::PaintMode& RegisteredPaintMode(const std::string& mode)
{
    const auto found = IPaintToolsRegistrator::s_paintModes.find(mode);
    if (found == IPaintToolsRegistrator::s_paintModes.end())
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument("PaintTool does not exist for mode: " + mode)));
    return found->second;
}

// Runs a button click or a bus delivery: an error is logged, never passed on to Qt.
template <class Action>
void RunPaintRegistryEntry(const char* what, Action&& action)
{
    try {
        action();
    } catch (...) {
        LOG(ERROR) << what << ": " << boost::current_exception_diagnostic_information();
    }
}

}  // namespace

PaintDrawingTools::PaintDrawingTools(QGraphicsView& view, IToolTip& tip)
    : QObject(nullptr),
      m_activeMode(PaintTools::EMPTY),
      m_previousMode(PaintTools::EMPTY),
      m_restorableMode(PaintTools::EMPTY),
      m_view(&view),
      m_tip(&tip)
{
    // The view is the activator's parent and would keep it alive after the registry is gone, hence
    // the deleteLater tied to destroyed. It is added first, while m_buttonIds is still empty, so
    // EMPTY gets id 0, the id ActivateMode falls back to.
    auto* activator = new ToolActivator(m_view);
    activator->setObjectName(QStringLiteral("emptyButton"));
    connect(this, &QObject::destroyed, activator, &QObject::deleteLater);
    AddControlToGroup(activator, PaintTools::EMPTY);

    // The mode table is static and outlives this object, so a later registry finds the entry
    // already there.
    if (s_paintModes.count(PaintTools::EMPTY) == 0) {
        s_paintModes.emplace(
            PaintTools::EMPTY,
            PaintMode(DovizIded::IToolsId::NoTool, &DrawingToolEmpty::Create,
                      &DovizIded::SettingsPainter::Create, DovizIded::StatisticSettings(std::string(), {})));
    }

    // The leading 1 and 2 are the codes Qt's SLOT and SIGNAL macros put before a signature. The
    // compiler does not check these strings, so renaming either method means changing them too.
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::UPDATE_SETTINGS, this,
                                             "1UpdateSettings()", false);
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::DRAWING_TOOL_CHANGED, this,
                                            "2drawingToolChanged(int)", false);
    connect(&m_group, QOverload<int, bool>::of(&QButtonGroup::idToggled), &m_group,
            [this](int id, bool checked) {
                // A switch toggles two buttons, the one released and the one pressed; only the
                // pressed one is announced, so listeners hear of a switch once.
                if (checked)
                    emit drawingToolChanged(id);
            });
}

PaintDrawingTools::~PaintDrawingTools()
{
    // Tools that outlive the registry must not hear of the document any more.
    UnregisterTools();
}

// The document is handed plain handler pointers, so they have to be withdrawn while the tools
// still exist. This works on the document held at the time of the call and does nothing if that is
// gone.
void PaintDrawingTools::UnregisterTools()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    for (const auto& [name, tool] : m_toolCache) {
        if (auto* handler = dynamic_cast<DovizIded::IDrawerEventHandler*>(tool.get()))
            document->UnregisterDrawerEventHandler(handler);
    }
    // The current tool need not be in the cache, so the loop above may have missed it.
    if (auto* handler = dynamic_cast<DovizIded::IDrawerEventHandler*>(m_currentTool.get()))
        document->UnregisterDrawerEventHandler(handler);
}

void PaintDrawingTools::AddControlToGroup(QPointer<QAbstractButton> button, const std::string& mode)
{
    // The id is the number of modes known so far: with EMPTY alone registered, the next mode gets
    // 1. The lambda copies the mode name because the reference ends with this call.
    button->setCheckable(true);
    const int id = m_buttonIds.size();
    m_buttonIds[mode] = id;
    m_group.addButton(button, id);
    connect(button, &QAbstractButton::clicked, this, [this, mode] {
        RunPaintRegistryEntry("The paint mode cannot be switched", [this, &mode] { ConfigurePainter(mode); });
    });
}

void PaintDrawingTools::AddControlWithSettingsToGroup(QPointer<QAbstractButton> button,
                                                      const std::string& mode, BrushSettingsFactory factory)
{
    // Stored under the mode name, where UpdateSettings looks it up; a mode without a factory
    // leaves the drawer's brush alone.
    m_brushFactories[mode] = std::move(factory);
    AddControlToGroup(button, mode);
}

void PaintDrawingTools::AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button,
                                                             const std::string& mode,
                                                             BrushSettingsFactory factory,
                                                             PainterConfigurator configurator)
{
    // Kept until ConfigurePainter builds a painter for this mode, then run on it just before the
    // drawer receives it.
    m_painterConfigurators[mode] = std::move(configurator);
    AddControlWithSettingsToGroup(button, mode, std::move(factory));
}

void PaintDrawingTools::AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button,
                                                             const std::string& mode,
                                                             PainterConfigurator configurator)
{
    m_painterConfigurators[mode] = std::move(configurator);
    AddControlToGroup(button, mode);
}

void PaintDrawingTools::ActivateMode(const std::string& mode)
{
    // An unknown mode gets id 0 and is remembered with it, so the click lands on the EMPTY
    // activator and switches to EMPTY, not to the name asked for. The error below is logged only
    // if the group has no button with the id. The click goes through the button so that its
    // checked state and the mode change together.
    const int id = m_buttonIds.value(mode, 0);
    if (!m_buttonIds.contains(mode))
        m_buttonIds.insert(mode, 0);
    if (QAbstractButton* button = m_group.button(id))
        button->click();
    else
        LOG(ERROR) << "Undefined control for PaintTools: " << mode;
}

bool PaintDrawingTools::IsModeRestorable(const std::string& mode)
{
    // The two views of the original are excluded, so m_restorableMode still names the mode to go
    // back to after looking at them.
    return mode != PaintTools::ORIGINAL_IMAGE && mode != PaintTools::ORIGINAL_SIDE_BY_SIDE;
}

const std::string& PaintDrawingTools::GetActiveMode()
{
    return m_activeMode;
}

const std::string& PaintDrawingTools::GetPreviousMode()
{
    return m_previousMode;
}

const std::string& PaintDrawingTools::GetRestorableMode()
{
    return m_restorableMode;
}

void PaintDrawingTools::OnScaleChanged(double scale)
{
    // Kept even if the active mode has no brush factory, so that the next mode that has one starts
    // at the right scale.
    m_scale = scale;
    UpdateSettings();
}

QAbstractButton* PaintDrawingTools::GetActiveButton()
{
    return m_group.checkedButton();
}

void PaintDrawingTools::UpdatePainterSettings()
{
    // The mode equals m_activeMode, so the tool stays and only the painter and brush are sent
    // again. Unlike a click, this lets exceptions reach the caller.
    ConfigurePainter(GetActiveMode());
}

void PaintDrawingTools::ConfigurePainter(const std::string& mode)
{
    // Leaves the recorded modes untouched as well, so nothing is half switched without a document.
    if (!m_drawer)
        return;
    // Looked up before any state changes: an unknown mode throws with the old mode and tool still
    // in place.
    const auto found = s_paintModes.find(mode);
    if (found == s_paintModes.end()) {
        LOG(ERROR) << "Undefined paint tool.";
        BOOST_THROW_EXCEPTION(AddStack(std::invalid_argument("Unsupported paint mode.")));
    }
    const PaintMode& paintMode = found->second;
    // From EMPTY to ORIGINAL_IMAGE, previous becomes EMPTY, active becomes ORIGINAL_IMAGE and
    // restorable stays EMPTY. The modes must be set before the tool is fetched, because
    // CreateDrawingTool reads m_activeMode and the tooltip check reads m_previousMode.
    if (mode != m_activeMode) {
        m_previousMode = m_activeMode;
        m_activeMode = mode;
        if (IsModeRestorable(m_activeMode))
            m_restorableMode = m_activeMode;
        if (m_currentTool)
            m_currentTool->cancelDrawing();
        GetDrawingToolForCurrentPaintMode(false);
    }
    const SP<DovizIded::ISettingsPainter> painter = paintMode.settingsPainterFactory();
    painter->SetStatisticSettings(paintMode.statistics);
    painter->SetCurrentTool(paintMode.toolId);
    // Runs after the defaults from the mode table, so a configurator can override the statistics
    // and tool id set above.
    if (m_painterConfigurators.contains(mode))
        m_painterConfigurators.value(mode)(painter);
    m_drawer->SetSettingsPainter(painter, SP<Proc::IDataVideo>());
    UpdateSettings();
}

void PaintDrawingTools::ConfigureBrush(const DovizIded::SettingsBrush& brush) const
{
    // The drawer gets its own heap copy, so the caller's brush may go away after the call.
    if (m_drawer)
        m_drawer->SetBrush(SP<const DovizIded::SettingsBrush>(new DovizIded::SettingsBrush(brush)));
    if (!m_currentTool)
        GetDrawingToolForCurrentPaintMode(false);
    m_currentTool->updateCursor();
}

void PaintDrawingTools::UpdateSettings()
{
    RunPaintRegistryEntry("The brush cannot be configured", [this] {
        // Without a factory the cursor is not refreshed here either.
        if (!m_brushFactories.contains(m_activeMode))
            return;
        const std::unique_ptr<IBasePaintBrushSettings> settings(m_brushFactories.value(m_activeMode)());
        settings->SetScale(m_scale);
        if (m_drawer)
            m_drawer->SetBrush(SP<const DovizIded::SettingsBrush>(settings->GetSettings()));
        if (!m_currentTool)
            GetDrawingToolForCurrentPaintMode(false);
        m_currentTool->updateCursor();
    });
}

SP<IDrawingTool> PaintDrawingTools::GetDrawingToolForCurrentPaintMode(bool reuse) const
{
    // With reuse the current tool is returned untouched; a new one is made only if there is none.
    // Without reuse the old tool is cancelled and deactivated before its successor is created, so
    // the two are not active together.
    if (m_currentTool) {
        if (reuse)
            return m_currentTool;
        m_currentTool->cancelDrawing();
        m_currentTool->setActive(false);
    }
    CreateDrawingTool();
    m_currentTool->setActive(true);
    // No tip when coming back from a view of the original: after ORIGINAL_IMAGE the previous mode
    // is ORIGINAL_IMAGE and this is skipped. The cast gives null for a tool that provides no tip.
    if (m_previousMode != PaintTools::ORIGINAL_IMAGE && m_previousMode != PaintTools::ORIGINAL_SIDE_BY_SIDE)
        m_tip->showToolTip(dynamic_cast<IToolTipProvider*>(m_currentTool.get()));
    return m_currentTool;
}

void PaintDrawingTools::ReplayShapes(IDrawingTool& tool,
                                     const std::vector<DovizIded::ShapeInfo>& shapes) const
{
    // Tools that do not listen to drawer events have nothing to catch up on.
    auto* handler = dynamic_cast<DovizIded::IDrawerEventHandler*>(&tool);
    if (!handler)
        return;
    for (const DovizIded::ShapeInfo& shape : shapes) {
        auto event = PaintRegistryEvent<DovizIded::IDrawerEventHandler::DrawerEventShapeItem>(__LINE__);
        event.function = __func__;
        event.shapeInfo = shape;
        event.changeKind = DovizIded::IDrawerEventHandler::ShapeReplay;
        handler->HandleChangeShapeItem(event);
    }
}

void PaintDrawingTools::CreateDrawingTool() const
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    // A tool marked INeedsCaching stays registered while idle. The cached branch below does not
    // register again, so an event-handling tool of a cached mode has to carry that mark or it
    // would miss events after its first use.
    if (document && !dynamic_cast<INeedsCaching*>(m_currentTool.get())) {
        if (auto* handler = dynamic_cast<DovizIded::IDrawerEventHandler*>(m_currentTool.get()))
            document->UnregisterDrawerEventHandler(handler);
    }
    if (s_cachedPaintModes.count(m_activeMode) != 0) {
        const auto cached = m_toolCache.find(m_activeMode);
        // A cached mode with no entry yet, as when no document is set, falls through and gets a
        // fresh tool.
        if (cached != m_toolCache.end()) {
            m_currentTool = cached->second;
            m_currentTool->updateCursor();
            return;
        }
    }
    // Throws for an unknown mode before the current tool is released. If the factory throws later,
    // m_currentTool stays empty and the next request tries again.
    const PaintMode& paintMode = RegisteredPaintMode(m_activeMode);
    m_currentTool.reset();
    VLOG(30) << "Trying to create drawing tool " << m_activeMode;
    m_currentTool = paintMode.drawingToolFactory(*m_view, m_drawer);
    VLOG(30) << "Drawing tool " << m_activeMode << " created";
    auto* handler = dynamic_cast<DovizIded::IDrawerEventHandler*>(m_currentTool.get());
    // A fresh tool has missed the shapes drawn so far, so they are replayed once it is registered.
    if (handler && document && m_drawer) {
        document->RegisterDrawerEventHandler(handler);
        ReplayShapes(*m_currentTool, m_drawer->GetShapes(DovizIded::ShapeTypeMask::ALL));
    }
}

void PaintDrawingTools::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // The tools go below, the current one too: the document, which may stay (the same one handed again
    // after a failed open), must not call them any more.
    UnregisterTools();
    // Must follow UnregisterTools, which still needs the old document.
    IWorkspaceUser::SetWorkspaceController(controller);
    m_activeMode = PaintTools::EMPTY;
    m_restorableMode = m_activeMode;
    m_scale = 100.0;
    // No tool is made current here; the next request creates one for EMPTY.
    m_currentTool.reset();
    m_drawer.reset();
    m_toolCache.clear();

    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    m_drawer = document->GetTirvaneDrawer();
    const std::vector<DovizIded::ShapeInfo> shapes = m_drawer->GetShapes(DovizIded::ShapeTypeMask::ALL);
    // Built up front so that these tools follow the document from the start, whether or not their
    // mode is ever chosen. Each is registered, then given a frame refresh, then the shapes, which
    // are fetched once for all.
    for (const std::string& name : s_cachedPaintModes) {
        const PaintMode& paintMode = RegisteredPaintMode(name);
        SP<IDrawingTool> tool = paintMode.drawingToolFactory(*m_view, m_drawer);
        m_toolCache[name] = tool;
        if (auto* handler = dynamic_cast<DovizIded::IDrawerEventHandler*>(tool.get())) {
            document->RegisterDrawerEventHandler(handler);
            auto frame = PaintRegistryEvent<DovizIded::IDrawerEventHandler::DrawerEventFrame>(__LINE__);
            frame.function = __func__;
            frame.kind = DovizIded::IDrawerEventHandler::FrameRefresh;
            handler->HandleFrame(frame);
            ReplayShapes(*tool, shapes);
        }
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
