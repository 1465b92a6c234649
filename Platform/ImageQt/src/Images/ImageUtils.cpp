/*
 * Moves pictures between QImage or QPixmap and video frames. Towards Qt, a frame whose layout
 * QImage knows is wrapped without copying and kept alive by a reference that the picture holds;
 * other frames, and those with unsuitable rows, are converted into a new picture. Towards frames,
 * the picture is first brought into a layout listed in FORMAT_PAIRS and then copied by row into a
 * frame made by the factory. That table drives the lookups in both directions.
 */
#include <ImageQt/Images/ImageUtils.h>

#include "Images/FrameConverters.h"

#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <glog/logging.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Zelbor {
namespace Util {
namespace {

struct FormatPair
{
    int pixelFormat;
    QImage::Format imageFormat;
    int bytesPerPixel;
};

// No value occurs twice in either column, so a lookup from either side has one answer. A new row
// also changes which frames are shared and what ToFrameLayout leaves as it is.
const FormatPair FORMAT_PAIRS[] = {
    {Proc::PIX_FMT_BGRA, QImage::Format_ARGB32, 4},
    {Proc::PIX_FMT_BGR0, QImage::Format_RGB32, 4},
    {Proc::PIX_FMT_RGB24, QImage::Format_RGB888, 3},
    {Proc::PIX_FMT_GRAY8, QImage::Format_Grayscale8, 1},
};

const FormatPair* FindPair(int pixelFormat)
{
    for (const FormatPair& pair : FORMAT_PAIRS) {
        if (pair.pixelFormat == pixelFormat)
            return &pair;
    }
    return nullptr;
}

// Drops the reference a shared picture holds on its frame.
void ReleaseFrame(void* frame)
{
    // QImage calls this once the last picture sharing the pixels is gone, which may be long after
    // the caller dropped its own pointer.
    static_cast<const Proc::IDataVideo*>(frame)->Release();
}

// A picture over the frame's own pixels, or a null one when the rows do not suit QImage (QImage wants
// 32-bit aligned rows of positive stride).
QImage ShareFrame(const SP<const Proc::IDataVideo>& frame, const FormatPair& pair)
{
    // Not tested for null here: FrameToImage has already done so.
    const Conf::FrameInfo* info = frame->GetFrameInfo();
    const Proc::ConstPlane plane = frame->GetPlane(0);
    const std::uint32_t rowBytes = info->width * static_cast<std::uint32_t>(pair.bytesPerPixel);
    // For PIX_FMT_RGB24 at width 5 a row has 15 bytes: a stride of 16 passes, a stride of 15 does
    // not, and the frame is then converted by copying.
    const bool aligned = (reinterpret_cast<std::uintptr_t>(plane.data) & 3u) == 0 && plane.stride > 0 &&
                         (plane.stride & 3) == 0;
    if (!aligned || plane.widthBytes < rowBytes || plane.rows < info->height ||
        static_cast<std::uint32_t>(plane.stride) < rowBytes)
        return QImage();

    const Proc::IDataVideo* held = frame.get();
    // Taken before the picture exists, since from then on the picture may drop it at any time. The
    // pixels stay shared, so later writes to the frame show in the picture.
    held->AddRef();
    QImage image(plane.data, static_cast<int>(info->width), static_cast<int>(info->height), plane.stride,
                 pair.imageFormat, &ReleaseFrame, const_cast<Proc::IDataVideo*>(held));
    // A null picture never runs the cleanup function, so the reference is given back by hand.
    if (image.isNull())
        held->Release();
    return image;
}

const SP<const Proc::IFactoryDataVideo>& DefaultFactory()
{
    // Created on first use and then shared by the callers that pass no factory.
    static const SP<const Proc::IFactoryDataVideo> factory(new Proc::FactoryDataVideo());
    return factory;
}

}  // namespace

QImage ImageUtils::FrameToImage(const SP<const Proc::IDataVideo>& frame)
{
    if (!frame)
        return QImage();
    const Conf::FrameInfo* info = frame->GetFrameInfo();
    if (info == nullptr || info->width == 0 || info->height == 0)
        return QImage();
    if (const FormatPair* pair = FindPair(frame->GetPixelFormat())) {
        // Null here only means that the rows cannot be shared; the copying path below still
        // applies.
        QImage shared = ShareFrame(frame, *pair);
        if (!shared.isNull())
            return shared;
    }
    return Details::ConvertFrameToImage(*frame);
}

QPixmap ImageUtils::FrameToPixmap(const SP<const Proc::IDataVideo>& frame)
{
    QImage image = FrameToImage(frame);
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(std::move(image));
}

QImage ImageUtils::ToFrameLayout(const QImage& image)
{
    if (image.isNull() || PixelFormatForImageFormat(image.format()) >= 0)
        return image;
    // Handled on its own because the general rule below would turn a grey picture into a 32-bit
    // colour one.
    if (image.format() == QImage::Format_Grayscale16)
        return image.convertToFormat(QImage::Format_Grayscale8);
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

SP<Proc::IDataVideo> ImageUtils::ImageToFrame(const QImage& image,
                                              const SP<const Proc::IFactoryDataVideo>& factory)
{
    if (image.isNull())
        return nullptr;
    const QImage source = ToFrameLayout(image);
    // A failed conversion leaves a null source of Format_Invalid; the lookups then give -1 and no
    // pair, and the test below covers it.
    const FormatPair* pair = FindPair(PixelFormatForImageFormat(source.format()));
    if (source.isNull() || pair == nullptr) {
        LOG(WARNING) << "Cannot convert a picture of format " << image.format() << " to a frame";
        return nullptr;
    }

    Conf::FrameInfo info;
    info.width = static_cast<std::uint32_t>(source.width());
    info.height = static_cast<std::uint32_t>(source.height());
    const SP<const Proc::IFactoryDataVideo>& maker = factory ? factory : DefaultFactory();
    SP<Proc::IDataVideo> frame = maker->CreateDataVideo(pair->pixelFormat, &info);

    const Proc::Plane plane = frame->GetPlane(0);
    // Bounded by what the frame and the picture both hold, so a plane smaller than asked for is
    // not overrun.
    const std::uint32_t rowBytes =
        std::min(plane.widthBytes, info.width * static_cast<std::uint32_t>(pair->bytesPerPixel));
    const std::uint32_t rows = std::min(plane.rows, info.height);
    for (std::uint32_t y = 0; y < rows; ++y)
        std::memcpy(plane.GetOffsetPtr(0, y), source.constScanLine(static_cast<int>(y)), rowBytes);
    return frame;
}

SP<Proc::IDataVideo> ImageUtils::PixmapToFrame(const QPixmap& pixmap,
                                               const SP<const Proc::IFactoryDataVideo>& factory)
{
    if (pixmap.isNull())
        return nullptr;
    return ImageToFrame(pixmap.toImage(), factory);
}

int ImageUtils::PixelFormatForImageFormat(QImage::Format format)
{
    for (const FormatPair& pair : FORMAT_PAIRS) {
        if (pair.imageFormat == format)
            return pair.pixelFormat;
    }
    // ToFrameLayout relies on this being negative to tell that a conversion is needed.
    return -1;
}

QImage::Format ImageUtils::ImageFormatForPixelFormat(int pixelFormat)
{
    const FormatPair* pair = FindPair(pixelFormat);
    return pair != nullptr ? pair->imageFormat : QImage::Format_Invalid;
}

}  // namespace Util
}  // namespace Zelbor
