#pragma once

#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <QGraphicsScene>
#include <QRectF>

namespace Zelbor {
namespace Tirvane {

// The document's graphics scene as drawing tools and helpers see it: they place items relative to the
// image background.
class TIRVANEPLUGINSINT_EXPORT IScene : public QGraphicsScene
{
    Q_OBJECT

public:
    using QGraphicsScene::QGraphicsScene;
    ~IScene() override;

    // The scene rectangle of the image background.
    virtual QRectF GetBackgroundRect() = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
