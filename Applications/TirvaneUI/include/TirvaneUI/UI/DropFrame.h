#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvaneUtil/UI/DragAndDropBase/DragHandler.h>

#include <QFrame>

namespace Zelbor {
namespace Tirvane {

// The frame of the drop page: takes dragged images, files and links through the view's drop object and
// shows the "dropHover" look while something droppable is over it.
class TIRVANEUI_EXPORT DropFrame : public QFrame, public DragHandler
{
    Q_OBJECT

public:
    explicit DropFrame(QWidget* parent = nullptr);
    ~DropFrame() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
};

}  // namespace Tirvane
}  // namespace Zelbor
