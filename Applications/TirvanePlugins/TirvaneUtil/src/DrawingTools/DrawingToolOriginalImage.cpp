#include <TirvaneUtil/DrawingTools/DrawingToolOriginalImage.h>

#include <TirvaneUtil/UI/CanvasItem.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <cmath>

namespace Zelbor {
namespace Tirvane {

DrawingToolOriginalImage::DrawingToolOriginalImage(QGraphicsView& view,
                                                   const SP<DovizIded::IDovizIdedDrawer>& drawer)
    : DrawingToolOriginalBase(view, drawer)
{
    SP<Proc::IDataVideo> frame = m_drawer ? m_drawer->GetUneditedFrame() : SP<Proc::IDataVideo>();
    QSizeF size;
    if (frame) {
        AdjustRotationToCurrent(frame);
        auto* canvas = new CanvasItem(m_imageUtils, frame, nullptr);
        canvas->setTransformationMode(Qt::SmoothTransformation);
        SetRootItem(canvas);
        const QRectF bounds = canvas->boundingRect();
        size = QSizeF(std::round(bounds.width()), std::round(bounds.height()));
        // The view keeps the zoom it shows the edited image at: the unedited image takes the edited one's
        // place, whole, at the same scale, centred where their shapes differ.
        const Conf::FrameInfo current = m_drawer->GetFrameInfo(-1);
        const QSizeF box(current.width, current.height);
        if (!box.isEmpty()) {
            const QSizeF shown = FitPicture(*canvas, box);
            canvas->setPos(std::round((box.width() - shown.width()) / 2),
                           std::round((box.height() - shown.height()) / 2));
            size = box;
        }
    }
    // Without an unedited frame the scene shows nothing but its background.
    ApplyChangesToScene(size, SceneBgOverlay);
}

DrawingToolOriginalImage::~DrawingToolOriginalImage() = default;

SP<IDrawingTool> DrawingToolOriginalImage::Create(QGraphicsView& view,
                                                  const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    return SP<IDrawingTool>(new DrawingToolOriginalImage(view, drawer));
}

}  // namespace Tirvane
}  // namespace Zelbor
