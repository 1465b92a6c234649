#pragma once

#include <QObject>

namespace Zelbor {
namespace Tirvane {

class DragAndDropBase;

// The bus side of DragHandler: asks the view for its drop object over GET_DRAG.
class DragHandlerImpl : public QObject
{
    Q_OBJECT

public:
    DragHandlerImpl();

    DragAndDropBase* drag = nullptr;

signals:
    void getDrag(DragAndDropBase*& drag);
};

}  // namespace Tirvane
}  // namespace Zelbor
