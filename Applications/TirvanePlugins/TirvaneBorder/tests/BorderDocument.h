#pragma once

// A real document with the border plug-in's paint modes registered and the bus probe on the border's
// channels; the document's border records and the border items its scene shows.
#include "BorderBusProbe.h"

#include <TirvaneBorder/DrawingTool/DrawingToolBorder.h>
#include <TirvaneBorder/RudidPlugin.h>
#include <TirvaneBorder/SceneItems/BorderItem.h>

#include <TirvaneUtil/UI/WorkspaceView.h>

#include <EditCore/Shapes/ShapeType.h>

#include <Testing/ToolDocumentFixture.h>

#include <QGraphicsScene>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

class BorderDocument : public Testing::ToolDocumentFixture<RudidPlugin, DrawingToolBorder>
{
protected:
    std::vector<DovizIded::ShapeInfo> Borders() const
    {
        return document->Drawer()->GetShapes(DovizIded::ShapeTypeBorder);
    }

    int ItemsOnScene() const
    {
        int count = 0;
        for (QGraphicsItem* item : document->view->scene()->items())
            count += dynamic_cast<BorderItem*>(item) != nullptr;
        return count;
    }

    BorderBusProbe bus;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
