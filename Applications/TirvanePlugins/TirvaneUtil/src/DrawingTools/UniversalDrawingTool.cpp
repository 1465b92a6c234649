/*
 * Stands in for whichever drawing tool is current and forwards input, cursor and paint calls to
 * it. The tool is asked from the provider on each call and not kept, so a mode switch takes effect
 * with the next event. Once the provider is gone the lookup throws std::logic_error; cancelDrawing
 * and OnRequestCurrentDrawingTool absorb it, while the other forwarding calls let it reach their
 * caller.
 */
#include <TirvaneUtil/DrawingTools/UniversalDrawingTool.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/throw_exception.hpp>

#include <glog/logging.h>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

IDrawingToolProvider::~IDrawingToolProvider() = default;
IRequestCurrentDrawingTool::~IRequestCurrentDrawingTool() = default;

UniversalDrawingTool::UniversalDrawingTool(const std::weak_ptr<IDrawingToolProvider>& provider)
    : IDrawingTool(nullptr), m_provider(provider)
{
    // Connected by signature text, with 2 for a signal and 1 for a slot as in Qt's macros; a
    // renamed method needs its string changed here.
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::UNHANDLED_KEY_EVENT, this,
                                            "2unhandledKeyEvent(QKeyEvent*)", false);
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::UI_CONTROL_USED, this,
                                             "1cancelDrawing()", false);
    Util::ObjectsConnector::registerReceiver(
        TirvaneInt::IObjectsConnectorID::REQUEST_CURRENT_DRAWING_TOOL, this,
        "1OnRequestCurrentDrawingTool(IRequestCurrentDrawingTool&)", false);
}

UniversalDrawingTool::~UniversalDrawingTool() = default;

SP<IDrawingTool> UniversalDrawingTool::GetCurrentDrawingTool() const
{
    // The locked pointer keeps the provider alive until the lookup has returned.
    const std::shared_ptr<IDrawingToolProvider> provider = m_provider.lock();
    if (!provider) {
        BOOST_THROW_EXCEPTION(
            AddStack(std::logic_error("The drawingToolProvider is not defined or already destroyed.")));
    }
    // Passing true asks for the existing tool; false would replace it on every event.
    return provider->GetDrawingToolForCurrentPaintMode(true);
}

// Not forwarded, since PaintDrawingTools activates and deactivates the real tools when it swaps
// them.
void UniversalDrawingTool::setActive(bool) {}

bool UniversalDrawingTool::HandleLeaveEvent(QEvent* event)
{
    return GetCurrentDrawingTool()->HandleLeaveEvent(event);
}

bool UniversalDrawingTool::HandleKeyPressEvent(QKeyEvent* event)
{
    const bool consumed = GetCurrentDrawingTool()->HandleKeyPressEvent(event);
    // Key presses are the one input whose refusal is announced, so that others on the bus can act
    // on them. The event still belongs to its sender and must not be kept by a receiver.
    if (!consumed)
        emit unhandledKeyEvent(event);
    return consumed;
}

bool UniversalDrawingTool::HandleKeyReleaseEvent(QKeyEvent* event)
{
    return GetCurrentDrawingTool()->HandleKeyReleaseEvent(event);
}

bool UniversalDrawingTool::HandleContextMenuEvent(QContextMenuEvent* event)
{
    return GetCurrentDrawingTool()->HandleContextMenuEvent(event);
}

bool UniversalDrawingTool::HandleMousePressEvent(QMouseEvent* event)
{
    return GetCurrentDrawingTool()->HandleMousePressEvent(event);
}

bool UniversalDrawingTool::HandleMouseMoveEvent(QMouseEvent* event)
{
    return GetCurrentDrawingTool()->HandleMouseMoveEvent(event);
}

bool UniversalDrawingTool::HandleMouseReleaseEvent(QMouseEvent* event)
{
    return GetCurrentDrawingTool()->HandleMouseReleaseEvent(event);
}

bool UniversalDrawingTool::HandleMouseDoubleClickEvent(QMouseEvent* event)
{
    return GetCurrentDrawingTool()->HandleMouseDoubleClickEvent(event);
}

void UniversalDrawingTool::HandlePaintEvent(QPaintEvent* event, QPaintDevice* device)
{
    GetCurrentDrawingTool()->HandlePaintEvent(event, device);
}

void UniversalDrawingTool::HandleResetWorkspaceController()
{
    GetCurrentDrawingTool()->HandleResetWorkspaceController();
}

void UniversalDrawingTool::updateCursor()
{
    GetCurrentDrawingTool()->updateCursor();
}

QPixmap UniversalDrawingTool::GetCursorImage(double scale, CursorType type) const
{
    return GetCurrentDrawingTool()->GetCursorImage(scale, type);
}

void UniversalDrawingTool::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    // The result is dropped on purpose: the call makes the provider create a tool if it has none,
    // and throws if the provider is gone. The controller itself is not passed to that tool.
    GetCurrentDrawingTool();
}

void UniversalDrawingTool::cancelDrawing()
{
    try {
        // Any other std::logic_error, including std::invalid_argument, thrown on this path is
        // swallowed too.
        GetCurrentDrawingTool()->cancelDrawing();
    } catch (const std::logic_error&) {
        // No provider any more: nothing is being drawn.
    }
}

void UniversalDrawingTool::OnRequestCurrentDrawingTool(IRequestCurrentDrawingTool& request)
{
    // A bus delivery: nothing may leave it.
    try {
        const SP<IDrawingTool> tool = GetCurrentDrawingTool();
        // Without a tool the request is left as it came.
        if (tool)
            request.SetDrawingTool(*tool);
    } catch (...) {
        LOG(ERROR) << "The current drawing tool cannot be handed out: "
                   << boost::current_exception_diagnostic_information();
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
