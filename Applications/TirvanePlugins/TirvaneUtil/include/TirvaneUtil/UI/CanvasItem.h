#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QGraphicsPixmapItem>
#include <QObject>
#include <QPixmap>

class QGraphicsScene;

namespace Zelbor {
namespace Util {
class ImageUtils;
}  // namespace Util
namespace Tirvane {

class IWorkspaceController;

// The pixmap item that shows a document's frame on the workspace scene. A document canvas follows the
// core's frames (final frames and live previews) and keeps the scene rectangle equal to the frame size;
// a canvas over a fixed frame never refreshes itself. At scales other than 100 percent the item draws a
// copy resampled to the on-screen size (by pixel area below 100 percent and at whole-number zooms),
// rebuilt only when that size or the frame changes (the frame shown again, as after a step that changed
// only the selection, keeps it). At 100 percent and every whole-number zoom each
// frame pixel covers whole screen pixels, unsmoothed.
//
// The item's pixmap (pixmap()) reads the frame's own pixels as they are, without a conversion; the
// picture drawn at full size (opaque frames without alpha, others premultiplied) is made from the frame
// only when a paint or a hit test first needs it, so that frames shown only at another scale, as during
// a slider drag over a fitted photo, are never converted whole.
//
// A document canvas tells the drawer the size the view shows the whole picture at whenever it paints at a
// new scale below 100 percent (and (0, 0) at other scales), so that live previews arrive as the whole
// picture scaled to that size; such a preview is drawn over the picture until the next frame, while the
// item keeps the picture's size and its full-size frame.
class TIRVANEUTIL_EXPORT CanvasItem : public QObject, public QGraphicsPixmapItem, public DrawerEventHandlerUI
{
    Q_OBJECT

public:
    // A document canvas; controller must not be null. It registers with the controller's drawer events
    // and shows the current frame at once.
    CanvasItem(const Util::ImageUtils& imageUtils, IWorkspaceController* controller, QObject* parent);
    // A canvas over a fixed frame.
    CanvasItem(const Util::ImageUtils& imageUtils, const SP<Proc::IDataVideo>& frame, QObject* parent);
    ~CanvasItem() override;

    // Shows a frame; an empty one is ignored. A frame of another size resets the scene rectangle and
    // centres the first view on the item.
    void SetFrame(const SP<Proc::IDataVideo>& frame);
    // Re-reads the current frame from the drawer (with or without the selection overlay).
    void Update();
    // The scene rectangle becomes (0, 0, width, height) of info.
    static void SetSceneRect(QGraphicsScene* scene, const Conf::FrameInfo& info);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // As the pixmap item's, from the picture drawn at full size (its alpha, if any, makes the mask).
    QPainterPath shape() const override;

    // The frame shown and the resampled copy last drawn (null when none).
    const SP<Proc::IDataVideo>& GetCurrentFrame() const { return m_frame; }
    // The scaled preview shown over the picture (null when none), and the preview size last told to the
    // drawer (empty: full size).
    const SP<Proc::IDataVideo>& GetPreviewFrame() const { return m_preview; }
    const QSize& GetPreviewSize() const { return m_previewSize; }
    const QPixmap& GetScaledPixmap() const { return m_scaledPixmap; }
    // How many resampled copies the item has made so far.
    int GetResampleCount() const { return m_resamples; }

public slots:
    void ResetFrame();
    void OnShowVideoWithMaskChanged(bool showVideoWithMask, bool force);

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void HandleFrameTemporaryInternal(const DrawerEventFrameTemporary& event) override;

private:
    bool PaintsResampled(double scale, QSizeF& onScreen) const;
    // The picture drawn at full size, made on first use after a frame change.
    const QPixmap& DisplayPixmap() const;
    void Resample(const QSize& size, int wholeZoom);
    // Shows a preview of the whole picture scaled down, over the picture.
    void SetScaledPreview(const SP<Proc::IDataVideo>& frame);
    // Tells the drawer the size previews are to render at, when it changed.
    void SendPreviewSize(const QSize& size);
    // Draws the scaled preview over the picture; onScreen: the picture's size on screen.
    void PaintPreview(QPainter* painter, const QSize& onScreen) const;
    // Draws the part of the full pixmap the painter reaches, each pixel as a factor x factor block at
    // whole screen pixels.
    void PaintWholeZoom(QPainter* painter, int factor) const;

    const Util::ImageUtils* m_imageUtils;
    IWorkspaceController* m_controller;
    SP<DovizIded::IDovizIdedDrawer> m_drawer;
    Conf::FrameInfo m_frameInfo;
    SP<Proc::IDataVideo> m_frame;
    bool m_showVideoWithMask = true;
    SP<Proc::IOneInputEffectVideo> m_resizer;
    int m_lastPixelFormat = -1;
    SP<Proc::IDataVideo> m_scaledFrame;
    QPixmap m_scaledPixmap;
    mutable QPixmap m_displayPixmap;
    SP<Proc::IDataVideo> m_preview;
    QPixmap m_previewPixmap;
    QSize m_previewSize;
    int m_resamples = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
