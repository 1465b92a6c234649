#include "ColourFrame.h"
#include "OperationTable.h"
#include "OperationTwoInput.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectCompose.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectCompose;

// The colours of an image of ColourFrame's layout as a grey (colours 1) or a three-channel image.
cv::Mat MatchColours(const cv::Mat& source, int colours)
{
    if (source.channels() == colours)
        return source;
    cv::Mat matched;
    if (colours == 1)
        cv::cvtColor(source, matched, source.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    else if (source.channels() == 1)
        cv::cvtColor(source, matched, cv::COLOR_GRAY2BGR);
    else
        cv::cvtColor(source, matched, cv::COLOR_BGRA2BGR);
    return matched;
}

// Separable blend of a backdrop d and a source s, both 0 to 1.
double Blend(SettingsEffectCompose::OperatorType op, double d, double s)
{
    switch (op) {
        case SettingsEffectCompose::OPERATOR_MULTIPLY:
            return d * s;
        case SettingsEffectCompose::OPERATOR_SCREEN:
            return d + s - d * s;
        case SettingsEffectCompose::OPERATOR_COLOR_DODGE:
            if (d <= 0.0)
                return 0.0;
            return s >= 1.0 ? 1.0 : std::min(1.0, d / (1.0 - s));
        case SettingsEffectCompose::OPERATOR_COLOR_BURN:
            if (d >= 1.0)
                return 1.0;
            return s <= 0.0 ? 0.0 : 1.0 - std::min(1.0, (1.0 - d) / s);
        default:
            return s;
    }
}

// Frames of at least this many pixels are composed through the table of opaque pixels.
constexpr std::int64_t OPAQUE_TABLE_PIXELS = std::int64_t{1} << 18;

// Composes one pixel s of the second frame (colours bytes, alpha as from 0 to 1) onto the pixel d of the
// first, in place; d carries its alpha in byte 3 when targetAlpha.
void ComposePixel(SettingsEffectCompose::OperatorType op, std::uint8_t* d, const std::uint8_t* s, int colours,
                  bool targetAlpha, double as)
{
    const double ad = targetAlpha ? d[3] / 255.0 : 1.0;
    double ao = 0.0;
    double colour[3] = {0.0, 0.0, 0.0};
    for (int c = 0; c < colours; ++c) {
        const double cd = d[c] / 255.0;
        const double cs = s[c] / 255.0;
        double premultiplied = 0.0;
        switch (op) {
            case SettingsEffectCompose::OPERATOR_OVER:
                ao = as + ad * (1.0 - as);
                premultiplied = cs * as + cd * ad * (1.0 - as);
                break;
            case SettingsEffectCompose::OPERATOR_IN:
                ao = as * ad;
                premultiplied = cs * ao;
                break;
            case SettingsEffectCompose::OPERATOR_OUT:
                ao = as * (1.0 - ad);
                premultiplied = cs * ao;
                break;
            case SettingsEffectCompose::OPERATOR_ATOP:
                ao = ad;
                premultiplied = cs * as * ad + cd * ad * (1.0 - as);
                break;
            case SettingsEffectCompose::OPERATOR_XOR:
                ao = as * (1.0 - ad) + ad * (1.0 - as);
                premultiplied = cs * as * (1.0 - ad) + cd * ad * (1.0 - as);
                break;
            case SettingsEffectCompose::OPERATOR_PLUS:
                ao = std::min(1.0, as + ad);
                premultiplied = std::min(1.0, cs * as + cd * ad);
                break;
            default:
                ao = as + ad * (1.0 - as);
                premultiplied = cs * as * (1.0 - ad) + cd * ad * (1.0 - as) + as * ad * Blend(op, cd, cs);
                break;
        }
        colour[c] = premultiplied;
    }
    for (int c = 0; c < colours; ++c) {
        const double value = targetAlpha ? (ao > 0.0 ? colour[c] / ao : 0.0) : colour[c];
        d[c] = static_cast<std::uint8_t>(std::clamp(value * 255.0 + 0.5, 0.0, 255.0));
    }
    if (targetAlpha)
        d[3] = static_cast<std::uint8_t>(std::clamp(ao * 255.0 + 0.5, 0.0, 255.0));
}

// The result bytes of opaque pixels, a byte of the backdrop d over a byte of the source s at d * 256 + s,
// and the alpha of such pixels when the backdrop carries alpha.
struct OpaqueTable
{
    SettingsEffectCompose::OperatorType op = SettingsEffectCompose::OPERATOR_OVER;
    bool targetAlpha = false;
    std::vector<std::uint8_t> bytes;
    std::uint8_t alpha = 255;

    void Make(SettingsEffectCompose::OperatorType forOp, bool withAlpha)
    {
        if (!bytes.empty() && op == forOp && targetAlpha == withAlpha)
            return;
        op = forOp;
        targetAlpha = withAlpha;
        bytes.resize(256 * 256);
        for (int cd = 0; cd < 256; ++cd) {
            for (int cs = 0; cs < 256; ++cs) {
                std::uint8_t d[4] = {static_cast<std::uint8_t>(cd), 0, 0, 255};
                const std::uint8_t s = static_cast<std::uint8_t>(cs);
                ComposePixel(op, d, &s, 1, targetAlpha, 1.0);
                bytes[static_cast<std::size_t>(cd * 256 + cs)] = d[0];
                alpha = d[3];
            }
        }
    }
};

// count bytes of opaque pixels without alpha, each backdrop byte replaced by the table's entry for it
// and the source byte under it.
void ComposeOpaqueBytes(std::uint8_t* d, const std::uint8_t* s, int count, const std::uint8_t* table)
{
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const std::uint8_t r0 = table[(static_cast<unsigned>(d[i]) << 8) | s[i]];
        const std::uint8_t r1 = table[(static_cast<unsigned>(d[i + 1]) << 8) | s[i + 1]];
        const std::uint8_t r2 = table[(static_cast<unsigned>(d[i + 2]) << 8) | s[i + 2]];
        const std::uint8_t r3 = table[(static_cast<unsigned>(d[i + 3]) << 8) | s[i + 3]];
        d[i] = r0;
        d[i + 1] = r1;
        d[i + 2] = r2;
        d[i + 3] = r3;
    }
    for (; i < count; ++i)
        d[i] = table[(static_cast<unsigned>(d[i]) << 8) | s[i]];
}

// Composes the second frame onto the first (the backdrop), with its top-left corner on the first's,
// over the area both cover, by the settings' operator: the Porter-Duff operators over, in, out, atop,
// xor and plus, and the blend modes multiply, screen, colour dodge and colour burn laid over the
// backdrop. Frames without alpha count as opaque; where the first frame cannot carry the resulting
// coverage, the colour is laid over black. The first frame keeps its size and pixel format.
class Compose : public OperationTwoInput<SettingsEffectCompose>
{
public:
    Compose(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationTwoInput(OPENCV_IMPL, SettingsEffectCompose(SettingsEffectCompose::OPERATOR_OVER), effects,
                            frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second) override
    {
        if (!second)
            ThrowEffectError(GetEffectId() + " needs a second frame");
        const SettingsEffectCompose::OperatorType op = GetCurrentSettings().Operator;
        if (op < SettingsEffectCompose::OPERATOR_OVER || op > SettingsEffectCompose::OPERATOR_COLOR_BURN)
            ThrowEffectError(GetEffectId() + ": unknown operator " + std::to_string(static_cast<int>(op)));

        ColourFrame backdrop(*frame);
        cv::Mat& target = backdrop.Pixels();
        bool sourceHasAlpha = false;
        const cv::Mat read = ColourFrame::Read(*second, &sourceHasAlpha);
        const int channels = target.channels();
        const int colours = std::min(channels, 3);
        const cv::Mat source = MatchColours(read, colours);
        cv::Mat sourceAlpha;
        if (sourceHasAlpha)
            cv::extractChannel(read, sourceAlpha, 3);
        const int width = std::min(target.cols, source.cols);
        const int height = std::min(target.rows, source.rows);
        if (width <= 0 || height <= 0)
            return;
        const bool targetAlpha = backdrop.HasAlpha();

        // Where both are opaque, a byte of the result depends only on the two bytes under it: photo-sized
        // frames take it from a table made by the same rule, kept while the operator stays.
        const bool useTable = static_cast<std::int64_t>(width) * height >= OPAQUE_TABLE_PIXELS;
        if (useTable)
            m_opaque.Make(op, targetAlpha);
        const std::uint8_t* opaque = useTable ? m_opaque.bytes.data() : nullptr;
        const std::uint8_t opaqueAlpha = m_opaque.alpha;
        // Without alpha on either side every pixel is opaque, and the rows are plain runs of bytes.
        const bool allOpaque = opaque != nullptr && !targetAlpha && !sourceHasAlpha && channels == colours;

        cv::parallel_for_(cv::Range(0, height), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                std::uint8_t* d = target.ptr<std::uint8_t>(y);
                const std::uint8_t* s = source.ptr<std::uint8_t>(y);
                if (allOpaque) {
                    ComposeOpaqueBytes(d, s, width * channels, opaque);
                    continue;
                }
                const std::uint8_t* sa = sourceHasAlpha ? sourceAlpha.ptr<std::uint8_t>(y) : nullptr;
                for (int x = 0; x < width; ++x, d += channels, s += colours) {
                    const bool opaquePixel = (!targetAlpha || d[3] == 255) && (sa == nullptr || sa[x] == 255);
                    if (opaque != nullptr && opaquePixel) {
                        for (int c = 0; c < colours; ++c)
                            d[c] = opaque[static_cast<std::size_t>(d[c] * 256 + s[c])];
                        if (targetAlpha)
                            d[3] = opaqueAlpha;
                        continue;
                    }
                    ComposePixel(op, d, s, colours, targetAlpha, sa ? sa[x] / 255.0 : 1.0);
                }
            }
        });
        backdrop.Store();
    }

private:
    OpaqueTable m_opaque;
};

const OperationDeclaration<Compose> COMPOSE_OPERATION(Proc::SettingsEffectCompose::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
