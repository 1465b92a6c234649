#include <ImageFx/Effects/DirectionalAreaDeformation.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectRemapping.h>

#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// A 64-bit digest of every pixel byte of a frame, the same on any number of threads: rows are hashed in
// stripes and the row digests folded in order.
std::uint64_t DeformationFingerprint(const IDataVideo& frame)
{
    std::uint64_t digest = 1469598103934665603ull ^ static_cast<std::uint64_t>(frame.GetPixelFormat());
    const int planes = GetPlanesCount(frame);
    for (int p = 0; p < planes; ++p) {
        const ConstPlane plane = frame.GetPlane(p);
        if (plane.IsEmpty())
            continue;
        std::vector<std::uint64_t> rows(plane.rows);
        ForStripes(cv::Range(0, static_cast<int>(plane.rows)), plane.widthBytes, [&](const cv::Range& range) {
            for (int y = range.start; y < range.end; ++y) {
                const std::uint8_t* bytes = plane.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                std::uint64_t h = 0x9E3779B97F4A7C15ull;
                std::uint32_t x = 0;
                for (; x + 8 <= plane.widthBytes; x += 8) {
                    std::uint64_t word;
                    std::memcpy(&word, bytes + x, 8);
                    h = (h ^ word) * 0x100000001B3ull;
                    h ^= h >> 29;
                }
                for (; x < plane.widthBytes; ++x)
                    h = (h ^ bytes[x]) * 0x100000001B3ull;
                rows[static_cast<std::size_t>(y)] = h;
            }
        });
        for (std::uint64_t h : rows)
            digest = (digest ^ h) * 0x100000001B3ull;
    }
    return digest;
}

// Keeps a displacement field for the whole picture and a copy of the picture it belongs to: each call adds
// one stroke segment to the field and renders the segment's box from that copy, so that the strokes of a
// drag act on the original picture instead of on their own results. A frame whose content is neither that
// picture nor the last result starts a new picture and field.
class DirectionalAreaDeformation : public EffectBaseOneInput<SettingsEffectDirectionalAreaDeformation>
{
    using Field = std::vector<std::vector<std::pair<float, float>>>;

public:
    DirectionalAreaDeformation(SP<const IEffectFactory> effectFactory,
                               SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory),
                             SettingsEffectDirectionalAreaDeformation(0.0)),
          m_remapping(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectRemapping::CLASS_ID)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override { return std::abs(GetCurrentSettings().Amount) <= 1e-5; }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const SettingsEffectDirectionalAreaDeformation& s = GetCurrentSettings();
        const int width = static_cast<int>(frame->GetFrameInfo()->width);
        const int height = static_cast<int>(frame->GetFrameInfo()->height);
        const std::uint64_t seen = DeformationFingerprint(*frame);
        if (!m_source || m_field.size() != static_cast<std::size_t>(width) || m_field.empty() ||
            m_field[0].size() != static_cast<std::size_t>(height) ||
            (seen != m_sourcePrint && seen != m_resultPrint)) {
            m_field.assign(
                static_cast<std::size_t>(width),
                std::vector<std::pair<float, float>>(static_cast<std::size_t>(height), {0.0f, 0.0f}));
            m_source = frame->Clone(IDataVideo::CopyDataCompact);
            m_sourcePrint = seen;
            m_resultPrint = seen;
        }

        const int x1 = s.Area[0];
        const int y1 = s.Area[1];
        const int x2 = s.Area[2];
        const int y2 = s.Area[3];
        const int t = s.Option;
        const int h = t / 2;
        const int sw = static_cast<int>(m_source->GetFrameInfo()->width);
        const int sh = static_cast<int>(m_source->GetFrameInfo()->height);
        const int x0 = std::max(std::min(x1, x2) - h, 0);
        const int y0 = std::max(std::min(y1, y2) - h, 0);
        const int xe = std::min(std::max(x1, x2) - h + t, sw);
        const int ye = std::min(std::max(y1, y2) - h + t, sh);
        if (x0 >= sw || y0 >= sh || x0 >= xe || y0 >= ye)
            return;

        AddStroke(x1, y1, x2, y2, t, s.Amount, x0, y0, xe, ye);
        SP<IDataVideo> result = Deformate(x0, y0, xe, ye, h, sw, sh);

        if (result->GetPixelFormat() != frame->GetPixelFormat()) {
            if (m_converterFormat != frame->GetPixelFormat()) {
                m_converterFormat = frame->GetPixelFormat();
                m_converter->SetSettings(SubEffects::ConverterTo({m_converterFormat}));
            }
            m_converter->Process(result);
        }
        CopyDataVideo(frame, result, x0, y0);
        m_resultPrint = DeformationFingerprint(*frame);
    }

private:
    // Adds the push of the segment (x1, y1)-(x2, y2) to the field inside the box [x0, xe) x [y0, ye).
    void AddStroke(int x1, int y1, int x2, int y2, int t, double strength, int x0, int y0, int xe, int ye)
    {
        const int ddx = x2 - x1;
        const int ddy = y2 - y1;
        // A segment of no length has no direction: it pushes nothing.
        if (ddx == 0 && ddy == 0)
            return;
        const float len = std::sqrt(static_cast<float>(ddx * ddx + ddy * ddy));
        const float ux = static_cast<float>(ddx) / len;
        const float uy = static_cast<float>(ddy) / len;
        const float radius = 0.5f * static_cast<float>(t);
        const float span = (static_cast<float>(ddx) * ux + static_cast<float>(ddy) * uy) / radius;
        const float peak = static_cast<float>(t * 0.2 * strength / 100.0);

        ForStripes(cv::Range(x0, xe), ye - y0, [&](const cv::Range& columns) {
            for (int x = columns.start; x < columns.end; ++x) {
                std::vector<std::pair<float, float>>& column = m_field[static_cast<std::size_t>(x)];
                for (int y = y0; y < ye; ++y) {
                    const float fx = static_cast<float>(x - x1);
                    const float fy = static_cast<float>(y - y1);
                    const float a = (ux * fx + uy * fy) / radius;
                    const float p = (ux * fy - uy * fx) / radius;
                    float e;
                    if (a < 0.0f)
                        e = std::sqrt(a * a + p * p);
                    else if (a > span)
                        e = std::sqrt((a - span) * (a - span) + p * p);
                    else
                        e = std::abs(p);
                    if (!(e < 1.0f))
                        continue;
                    float m = peak;
                    if (e >= 0.25f) {
                        const double q = (static_cast<double>(e) - 0.25) / 0.75;
                        m = static_cast<float>(peak * (2.0 * q * q * q - 3.0 * q * q + 1.0));
                    }
                    std::pair<float, float>& n = column[static_cast<std::size_t>(y)];
                    const float length = std::sqrt(n.first * n.first + n.second * n.second);
                    if (length < 1e-5f) {
                        n = {m * ux, m * uy};
                    } else {
                        const float k = std::max(m, length) / (m + length);
                        n = {(n.first + m * ux) * k, (n.second + m * uy) * k};
                    }
                }
            }
        });
    }

    // The box rendered from the picture through the field: the region around the box (the box widened by
    // half the brush and a pixel) is copied from the picture, remapped and narrowed to the box.
    SP<IDataVideo> Deformate(int x0, int y0, int xe, int ye, int h, int sw, int sh)
    {
        const int g = h + 1;
        const int left = std::max(x0 - g, 0);
        const int right = std::min(xe + h + 1, sw);
        const int top = std::max(y0 - g, 0);
        const int bottom = std::min(ye + h + 1, sh);

        SP<IDataVideo> view = m_source->Clone(IDataVideo::ShareData);
        view->SetRegion(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                        static_cast<std::uint32_t>(right - left), static_cast<std::uint32_t>(bottom - top));
        SP<IDataVideo> region = view->Clone(IDataVideo::CopyData);

        const Field& field = m_field;
        m_remapping->SetSettings(SettingsEffectRemapping([&field, left, top](int i, int j) {
            const std::pair<float, float>& d =
                field[static_cast<std::size_t>(left + i)][static_cast<std::size_t>(top + j)];
            return std::make_pair(static_cast<float>(i) - d.first, static_cast<float>(j) - d.second);
        }));
        m_remapping->Process(region);
        region->SetRegion(static_cast<std::uint32_t>(x0 - left), static_cast<std::uint32_t>(y0 - top),
                          static_cast<std::uint32_t>(xe - x0), static_cast<std::uint32_t>(ye - y0));
        return region;
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_remapping;
    SP<IOneInputEffectVideo> m_converter;
    int m_converterFormat = PIX_FMT_NONE;
    SP<IDataVideo> m_source;
    Field m_field;
    std::uint64_t m_sourcePrint = 0;
    std::uint64_t m_resultPrint = 0;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDirectionalAreaDeformation(const SP<const IEffectFactory>& effectFactory,
                                                          const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DirectionalAreaDeformation(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
