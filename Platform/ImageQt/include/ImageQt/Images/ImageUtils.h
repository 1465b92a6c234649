#pragma once

#include <ImageQt/ImageQtExport.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QImage>
#include <QPixmap>

namespace Zelbor {
namespace Util {

// Frames to Qt pictures and back. Frame formats map onto QImage formats as
//   BGRA (28) <-> Format_ARGB32, BGR0 (123) <-> Format_RGB32, RGB24 (2) <-> Format_RGB888,
//   GRAY8 (8) <-> Format_Grayscale8;
// frames of other formats become Format_ARGB32 pictures when they carry alpha (PAL8 included) and
// Format_RGB32 pictures otherwise (planar YUV through BT.601); other QImage formats become BGRA frames
// when they have alpha and BGR0 frames otherwise. Alpha is straight (not premultiplied) on both sides.
// BGR0 frames are expected to hold 0xFF in their unused byte, as Format_RGB32 does.
//
// The functions keep no state: an object can be held and lent, and the functions called through it.
// The pixmap functions belong to the interface thread, the others to any thread.
class IMAGEQT_EXPORT ImageUtils
{
public:
    // A picture of the frame, or a null one for a null frame or a pixel format without conversion.
    // For the four formats above whose rows lie 4-byte aligned, the picture reads the frame's own
    // pixels (the picture holds a reference to the frame, and writing to the picture copies them).
    static QImage FrameToImage(const SP<const Proc::IDataVideo>& frame);
    static QPixmap FrameToPixmap(const SP<const Proc::IDataVideo>& frame);

    // A new frame of the factory (the runtime's own frame factory when none is given) with the
    // picture's pixels; null for a null picture.
    static SP<Proc::IDataVideo> ImageToFrame(const QImage& image,
                                             const SP<const Proc::IFactoryDataVideo>& factory = {});
    static SP<Proc::IDataVideo> PixmapToFrame(const QPixmap& pixmap,
                                              const SP<const Proc::IFactoryDataVideo>& factory = {});

    // The picture in the QImage format ImageToFrame copies from (the picture itself when it is
    // already in one of the four formats above).
    static QImage ToFrameLayout(const QImage& image);

    // The frame format of pictures of a QImage format, or -1 for a format that is converted first.
    static int PixelFormatForImageFormat(QImage::Format format);
    // The QImage format that shares the layout of a frame format (one of the four above), or
    // Format_Invalid for a frame format that is converted.
    static QImage::Format ImageFormatForPixelFormat(int pixelFormat);
};

}  // namespace Util
}  // namespace Zelbor
