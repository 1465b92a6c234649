/*
 * Passes drags and drops over the frame to the object from GetDrag() and marks the frame with a
 * hover style while an accepted drag is above it.
 */
#include <TirvaneUI/UI/DropFrame.h>

#include <TirvaneUtil/UI/DragAndDropBase/DragAndDropBase.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>

namespace Zelbor {
namespace Tirvane {

namespace {
const char* const DropFrameStyleProperty = "styleHint";
}

DropFrame::DropFrame(QWidget* parent) : QFrame(parent) {}

DropFrame::~DropFrame() = default;

void DropFrame::dragEnterEvent(QDragEnterEvent* event)
{
    DragAndDropBase* drag = GetDrag();
    if (drag != nullptr && drag->DragEnter(event->mimeData())) {
        Util::ApplyWidgetStyle(this, QStringLiteral("dropHover"), DropFrameStyleProperty);
        // Without this acceptance Qt would not deliver the later drop to the frame.
        event->acceptProposedAction();
        return;
    }
    QWidget::dragEnterEvent(event);
}

void DropFrame::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the hover style has to be taken off here as
    // well.
    Util::ApplyWidgetStyle(this, QString(), DropFrameStyleProperty);
    DragAndDropBase* drag = GetDrag();
    if (drag != nullptr && drag->Drop(event->mimeData()))
        event->acceptProposedAction();
    QWidget::dropEvent(event);
}

void DropFrame::dragLeaveEvent(QDragLeaveEvent* event)
{
    Util::ApplyWidgetStyle(this, QString(), DropFrameStyleProperty);
    QWidget::dragLeaveEvent(event);
}

}  // namespace Tirvane
}  // namespace Zelbor
