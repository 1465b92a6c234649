#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QGraphicsProxyWidget>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// The graphics proxy that carries grip and button widgets; it paints without the extended style option.
class TIRVANEDRAWINGTOOLS_EXPORT GraphicsProxyWidget : public QGraphicsProxyWidget
{
    Q_OBJECT

public:
    explicit GraphicsProxyWidget(QGraphicsItem* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
