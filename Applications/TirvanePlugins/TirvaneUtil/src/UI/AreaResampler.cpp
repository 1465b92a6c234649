#include <TirvaneUtil/UI/AreaResampler.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

namespace AreaResamplerDetail {

constexpr int CHANNELS = 4;
// Byte of the alpha value in a 32-bit pixel as QImage stores it.
constexpr int ALPHA_BYTE = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0;
// Rows of the result one task works on: enough to keep the pool's overhead small, few enough that
// every thread gets several bands of a picture the size of a screen.
constexpr int BAND_ROWS = 16;

// The source pixels one pixel of the result covers along one axis, and their weights.
struct Span
{
    int first;
    int count;
    int weights;  // index of the first weight in the axis' weight list
};

struct Axis
{
    std::vector<Span> spans;
    std::vector<float> weights;
};

// Cell d of the result covers [d * source / target, (d + 1) * source / target) of the source axis; each
// source pixel weighs with the part of it that lies in the cell.
Axis MakeAxis(int source, int target)
{
    Axis axis;
    axis.spans.resize(static_cast<std::size_t>(target));
    const double scale = static_cast<double>(source) / target;
    for (int d = 0; d < target; ++d) {
        const double begin = static_cast<double>(d) * source / target;
        const double end =
            std::min(static_cast<double>(d + 1) * source / target, static_cast<double>(source));
        Span& span = axis.spans[static_cast<std::size_t>(d)];
        span.weights = static_cast<int>(axis.weights.size());
        span.first = -1;
        span.count = 0;
        const int last = std::min(source - 1, static_cast<int>(std::ceil(end)) - 1);
        for (int i = std::max(0, static_cast<int>(std::floor(begin))); i <= last; ++i) {
            const double overlap = std::min(end, i + 1.0) - std::max(begin, static_cast<double>(i));
            if (overlap <= 1e-9)
                continue;
            if (span.first < 0)
                span.first = i;
            axis.weights.push_back(static_cast<float>(overlap / scale));
            ++span.count;
        }
        if (span.count == 0) {  // Only by rounding at the far edge: take the last pixel.
            span.first = source - 1;
            span.count = 1;
            axis.weights.push_back(1.0f);
        }
    }
    return axis;
}

// The result's rows, written by several threads at once (QImage::scanLine would detach from each).
struct TargetRows
{
    uchar* bits;
    qsizetype stride;
    int width;
    uchar* Row(int y) const { return bits + y * stride; }
};

// Writes one pixel of the result from its four channel means.
class PixelWriter
{
public:
    PixelWriter(bool opaqueSource, bool premultiply) : m_opaque(opaqueSource), m_premultiply(premultiply) {}

    // Returns whether the pixel is translucent.
    bool Write(const float* means, uchar* pixel) const
    {
        for (int c = 0; c < CHANNELS; ++c)
            pixel[c] = static_cast<uchar>(std::min(255.0f, means[c] + 0.5f));
        if (m_opaque) {
            pixel[ALPHA_BYTE] = 255;
            return false;
        }
        if (pixel[ALPHA_BYTE] == 255)
            return false;
        if (m_premultiply) {
            QRgb value;
            std::memcpy(&value, pixel, sizeof(value));
            value = qPremultiply(value);
            std::memcpy(pixel, &value, sizeof(value));
        }
        return true;
    }

private:
    bool m_opaque;
    bool m_premultiply;
};

// Any shrink or enlargement: separable weighted sums in floating point, a source row reduced across
// once per band even where two rows of the result share it.
void ResampleBand(const QImage& source, const TargetRows& target, const Axis& xs, const Axis& ys,
                  int rowBegin, int rowEnd, const PixelWriter& writer, std::atomic<bool>& translucent)
{
    const int width = target.width;
    const std::size_t values = static_cast<std::size_t>(width) * CHANNELS;
    std::vector<float> sums(values);
    std::vector<float> reduced(values);
    std::vector<float> kept(values);
    int keptRow = -1;
    bool anyTranslucent = false;

    const auto reduce = [&](int sourceRow, float* out) {
        const uchar* row = source.constScanLine(sourceRow);
        for (int x = 0; x < width; ++x) {
            const Span& span = xs.spans[static_cast<std::size_t>(x)];
            const uchar* p = row + static_cast<std::ptrdiff_t>(span.first) * CHANNELS;
            const float* w = xs.weights.data() + span.weights;
            float c0 = 0, c1 = 0, c2 = 0, c3 = 0;
            for (int k = 0; k < span.count; ++k, p += CHANNELS) {
                c0 += p[0] * w[k];
                c1 += p[1] * w[k];
                c2 += p[2] * w[k];
                c3 += p[3] * w[k];
            }
            float* o = out + static_cast<std::ptrdiff_t>(x) * CHANNELS;
            o[0] = c0;
            o[1] = c1;
            o[2] = c2;
            o[3] = c3;
        }
    };

    for (int y = rowBegin; y < rowEnd; ++y) {
        const Span& span = ys.spans[static_cast<std::size_t>(y)];
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int k = 0; k < span.count; ++k) {
            const int sourceRow = span.first + k;
            const float* row = nullptr;
            if (sourceRow == keptRow) {
                row = kept.data();
            } else {
                reduce(sourceRow, reduced.data());
                if (k == span.count - 1) {
                    std::swap(reduced, kept);
                    keptRow = sourceRow;
                    row = kept.data();
                } else {
                    row = reduced.data();
                }
            }
            const float weight = ys.weights[static_cast<std::size_t>(span.weights + k)];
            float* s = sums.data();
            for (std::size_t i = 0; i < values; ++i)
                s[i] += weight * row[i];
        }
        uchar* out = target.Row(y);
        for (int x = 0; x < width; ++x)
            anyTranslucent |= writer.Write(sums.data() + static_cast<std::ptrdiff_t>(x) * CHANNELS,
                                           out + static_cast<std::ptrdiff_t>(x) * CHANNELS);
    }
    if (anyTranslucent)
        translucent = true;
}

// A shrink by whole numbers on both axes: every source pixel weighs the same, so whole blocks are
// summed in integers and divided once.
void ShrinkBandByBlocks(const QImage& source, const TargetRows& target, int blockX, int blockY, int rowBegin,
                        int rowEnd, const PixelWriter& writer, std::atomic<bool>& translucent)
{
    const int width = target.width;
    const std::size_t values = static_cast<std::size_t>(width) * CHANNELS;
    std::vector<std::uint32_t> sums(values);
    const float scale = 1.0f / static_cast<float>(blockX * blockY);
    bool anyTranslucent = false;
    for (int y = rowBegin; y < rowEnd; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int k = 0; k < blockY; ++k) {
            const uchar* p = source.constScanLine(y * blockY + k);
            std::uint32_t* s = sums.data();
            for (int x = 0; x < width; ++x, s += CHANNELS) {
                std::uint32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
                for (int i = 0; i < blockX; ++i, p += CHANNELS) {
                    c0 += p[0];
                    c1 += p[1];
                    c2 += p[2];
                    c3 += p[3];
                }
                s[0] += c0;
                s[1] += c1;
                s[2] += c2;
                s[3] += c3;
            }
        }
        uchar* out = target.Row(y);
        float means[CHANNELS];
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < CHANNELS; ++c)
                means[c] = static_cast<float>(sums[static_cast<std::size_t>(x) * CHANNELS + c]) * scale;
            anyTranslucent |= writer.Write(means, out + static_cast<std::ptrdiff_t>(x) * CHANNELS);
        }
    }
    if (anyTranslucent)
        translucent = true;
}

}  // namespace AreaResamplerDetail

QImage AreaResampler::Resample(const QImage& picture, const QSize& size)
{
    using namespace AreaResamplerDetail;
    if (picture.isNull())
        return QImage();
    const QImage source =
        picture.depth() == 32
            ? picture
            : picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                : QImage::Format_RGB32);
    const int width = std::max(1, size.width());
    const int height = std::max(1, size.height());
    QImage target(width, height, QImage::Format_ARGB32_Premultiplied);
    if (target.isNull())
        return QImage();

    const bool opaque = !source.hasAlphaChannel();
    const PixelWriter writer(opaque, source.format() != QImage::Format_ARGB32_Premultiplied);
    std::atomic<bool> translucent{false};
    const TargetRows rows{target.bits(), target.bytesPerLine(), width};
    const int bands = (height + BAND_ROWS - 1) / BAND_ROWS;
    const bool blocks = source.width() % width == 0 && source.height() % height == 0;

    if (blocks) {
        const int blockX = source.width() / width;
        const int blockY = source.height() / height;
        cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
            for (int band = range.start; band < range.end; ++band)
                ShrinkBandByBlocks(source, rows, blockX, blockY, band * BAND_ROWS,
                                   std::min(height, (band + 1) * BAND_ROWS), writer, translucent);
        });
    } else {
        const Axis xs = MakeAxis(source.width(), width);
        const Axis ys = MakeAxis(source.height(), height);
        cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
            for (int band = range.start; band < range.end; ++band)
                ResampleBand(source, rows, xs, ys, band * BAND_ROWS, std::min(height, (band + 1) * BAND_ROWS),
                             writer, translucent);
        });
    }
    if (!translucent)
        target.reinterpretAsFormat(QImage::Format_RGB32);
    return target;
}

}  // namespace Tirvane
}  // namespace Zelbor
