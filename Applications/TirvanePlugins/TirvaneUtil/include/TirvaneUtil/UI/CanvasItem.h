#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/ResampleThread.h>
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
// For the workspace view the copy by pixel area of a large frame (over two megapixels) is made on a thread
// of the item's own, so that a large photo never holds up the window: until it is ready the view goes on
// drawing the picture it showed before (the earlier copy or preview, stretched to the new size when that
// changed), and the copy is taken only if the frame and the size are still the ones shown. One copy is made
// at a time; what the view asked for meanwhile is made after it. With nothing drawn before (a document just
// opened) the view draws the early picture of the file it was given (SetStandIn), else the frame's own
// pixels scaled by the painter. With enlargements by the runtime's resizer (no larger than the viewport)
// and for renders of the scene elsewhere, the copy is made at once.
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
    // Waits for a copy being made.
    ~CanvasItem() override;

    // A picture of the whole current frame, at any size, for the view to draw until its first copy of the
    // frame is ready (the early picture of the file being opened); ignored once a picture of the frame was
    // made.
    void SetStandIn(const QPixmap& picture);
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
    // Whether a point of the item is on a pixel of the frame that is not fully transparent, as the shape
    // has it, read from the frame at that pixel (the view asks at every move of the pointer).
    bool contains(const QPointF& point) const override;

    // The frame shown, and its resampled copy last made (null when none is made yet: the view draws an
    // earlier picture meanwhile).
    const SP<Proc::IDataVideo>& GetCurrentFrame() const { return m_frame; }
    // The scaled preview shown over the picture (null when none), and the preview size last told to the
    // drawer (empty: full size).
    const SP<Proc::IDataVideo>& GetPreviewFrame() const { return m_preview; }
    const QSize& GetPreviewSize() const { return m_previewSize; }
    const QPixmap& GetScaledPixmap() const { return m_scaledPixmap; }
    // How many resampled copies the item has made so far (those begun, including any running).
    int GetResampleCount() const { return m_resamples; }
    // True while the view waits for a copy at its size: one is being made, or is still to be made.
    bool IsResamplePending() const;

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
    // Makes the copy of the current frame at the size at once.
    void Resample(const QSize& size, int wholeZoom);
    // Whether the copy at the size is made from the frame by pixel area (else by the runtime's resizer).
    bool ResamplesByArea(const QSize& size, int wholeZoom) const;
    // Whether the copy held is the current frame's at the size.
    bool HasCopy(const QSize& size) const;
    // The picture the view draws, stretched, until its copy is ready (null when none).
    QPixmap StandIn() const;
    // Starts making the view's copy on the item's thread.
    void StartResample();
    // On the interface thread, when the item's thread made the copy.
    void ResampleEnded(QImage image);
    // Draws the picture at the size on screen from the painter's origin, pixel for pixel when it has that
    // size.
    void PaintScaled(QPainter* painter, const QPixmap& picture, const QSize& size) const;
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
    // The resampled copy, the frame and the size it was made for (a null copy when making it failed).
    SP<Proc::IDataVideo> m_scaledFrame;
    QPixmap m_scaledPixmap;
    QSize m_scaledSize;
    // The runtime resizer's output the copy reads.
    SP<Proc::IDataVideo> m_resizedFrame;
    // A picture of an earlier frame (its copy or its preview), drawn until the current frame's copy is ready.
    QPixmap m_standIn;
    // The size the view last asked a copy for, while it paints from copies.
    QSize m_wantedSize;
    bool m_wanted = false;
    // What the item's thread makes.
    SP<Proc::IDataVideo> m_resamplingFrame;
    QSize m_resamplingSize;
    mutable QPixmap m_displayPixmap;
    SP<Proc::IDataVideo> m_preview;
    QPixmap m_previewPixmap;
    QSize m_previewSize;
    int m_resamples = 0;
    // Makes the view's copies; goes first, waiting for a copy being made.
    ResampleThread m_resampler{"Canvas resample"};
};

}  // namespace Tirvane
}  // namespace Zelbor
