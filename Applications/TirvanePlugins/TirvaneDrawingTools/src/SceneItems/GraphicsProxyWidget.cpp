/*
 * A proxy widget without the extended style option, so painting receives the whole bounding
 * rectangle as exposed, not the exact exposed part.
 */
#include <TirvaneDrawingTools/SceneItems/GraphicsProxyWidget.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

GraphicsProxyWidget::GraphicsProxyWidget(QGraphicsItem* parent, Qt::WindowFlags flags)
    : QGraphicsProxyWidget(parent, flags)
{
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
