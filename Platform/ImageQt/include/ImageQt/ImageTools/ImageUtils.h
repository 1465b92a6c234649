#pragma once

#include <ImageQt/ImageQtExport.h>

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace Zelbor {
namespace RudidUtil {

// Pictures from files and memory, and pictures to frames. Decoding applies the EXIF orientation.
// Failures give null results (logged); frames are made as Util::ImageUtils makes them.
class IMAGEQT_EXPORT ImageUtils
{
public:
    // A frame of the factory (the runtime's own frame factory when none is given) holding the picture;
    // null for a null picture.
    static SP<Proc::IDataVideo> ImageToFrame(const QImage& image,
                                             const SP<const Proc::IFactoryDataVideo>& factory = {});

    // The picture of an image file (a resource path works) or of encoded bytes; null when it cannot
    // be decoded. Interface thread only.
    static QPixmap LoadPixmap(const QString& path);
    static QPixmap LoadPixmap(const QByteArray& data);
    // The picture of one of the program's own files (icons, pictures in its resources), read with the
    // reader of the format its suffix names alone: the built-in PNG reader, say, so that Qt's image
    // plug-ins are not all loaded to ask them. A file that reader cannot decode is read as LoadPixmap
    // reads it; null when that fails too.
    static QPixmap LoadPixmapBySuffix(const QString& path);
    // The same picture as LoadPixmapBySuffix reads, as an image. Any thread.
    static QImage LoadImageBySuffix(const QString& path);

    // The image file decoded into a frame; null when it cannot be decoded.
    static SP<Proc::IDataVideo> LoadFrame(const QString& path,
                                          const SP<const Proc::IFactoryDataVideo>& factory = {});
    // The image file decoded; null when it cannot be decoded. Any thread.
    static QImage LoadImage(const QString& path);
};

}  // namespace RudidUtil
}  // namespace Zelbor
