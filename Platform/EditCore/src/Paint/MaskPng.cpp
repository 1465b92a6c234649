#include "Paint/MaskPng.h"

#include "Paint/MaskOps.h"

#include <QBuffer>
#include <QImage>

#include <cstring>

namespace Zelbor {
namespace DovizIded {

bool MaskPng::Encode(const Proc::IDataVideo& mask, std::vector<std::uint8_t>& bytes)
{
    const cv::Mat pixels = MaskOps::View(mask);
    if (pixels.empty())
        return false;
    const QImage image(pixels.data, pixels.cols, pixels.rows, static_cast<int>(pixels.step),
                       QImage::Format_Grayscale8);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return false;
    bytes.assign(encoded.constBegin(), encoded.constEnd());
    return true;
}

SP<Proc::IDataVideo> MaskPng::Decode(const QByteArray& bytes)
{
    QImage image = QImage::fromData(bytes, "PNG");
    if (image.isNull())
        return nullptr;
    if (image.format() != QImage::Format_Grayscale8)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    const SP<Proc::IDataVideo> mask = MaskOps::CreateMask(static_cast<std::uint32_t>(image.width()),
                                                          static_cast<std::uint32_t>(image.height()));
    cv::Mat to = MaskOps::View(*mask);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(to.ptr(y), image.constScanLine(y), static_cast<std::size_t>(image.width()));
    return mask;
}

}  // namespace DovizIded
}  // namespace Zelbor
