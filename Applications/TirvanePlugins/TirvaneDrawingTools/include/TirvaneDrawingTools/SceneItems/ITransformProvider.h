#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <EditCore/Shapes/ScaleType.h>

#include <QPointF>

class QGraphicsScene;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class IShapeProvider;

// Where a transformed pixmap lies in the scene: its outline, position, scale and rotation.
class TIRVANEDRAWINGTOOLS_EXPORT ITransformProvider
{
public:
    virtual ~ITransformProvider();

    virtual IShapeProvider* GetShapeProvider() const = 0;
    virtual QGraphicsScene* GetScene() const = 0;
    virtual QPointF GetPosition() const = 0;
    virtual DovizIded::ScaleType GetScale() const = 0;
    // Degrees.
    virtual double GetRotation() const = 0;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
