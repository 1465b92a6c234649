/*
 * Cuts a picture into foreground and background by a minimum cut on a grid graph, guided by a hint
 * mask. Each pixel is a node: its hint sets the capacities to source and sink, and its likeness to
 * the right and lower neighbours sets the capacities between them, so the cut prefers strong
 * edges. ProcessInternalImpl picks the weighting by pixel format, solves the graph and swaps the
 * frame for a GRAY8 label picture. Progress is split into 66 parts for the preparation and 34 for
 * the solver, and a stop request seen between the stages leaves the frame unchanged.
 */
#include <ImageFx/Segmentation/GridGraphSegmentation.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseTwoInput.h>
#include <ImageFx/Segmentation/GridGraph_2D_4C_MT.h>

#include <PictureParams/SettingsEffectSegmentation.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Progress/ProgressControllerStub.h>

#include <glog/logging.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace GridGraph {

// Equal greys give 1025, a difference of 4 gives 377 (exp(-1) * 1024 + 1, cut to an integer) and a
// large one gives 1. The added 1 keeps neighbours linked even across the sharpest edge, and the
// largest value fits the graph's short capacities.
int GreyWeight(int a, int b)
{
    const double d = a - b;
    return static_cast<int>(std::exp(d * d * -0.0625) * 1024.0 + 1.0);
}

// Takes the sum of the squared differences of three channels. Equal colours give 1025 as in
// GreyWeight, but the fall is slower: a step of 4 in all three channels makes d2 48 and the weight
// 734, where the grey weight is 377.
int ColourWeight(int d2)
{
    return static_cast<int>(std::exp(d2 / 9.0 * -0.0625) * 1024.0 + 1.0);
}

// The target must not be null, as IncProgress and CheckForStop use it without a test.
SP<ProgressController> ProgressController::Create(const SP<Core::IProgressController>& target, double share)
{
    return SP<ProgressController>(new ProgressController(target, share));
}

ProgressController::ProgressController(const SP<Core::IProgressController>& target, double share)
    : m_target(target), m_share(share)
{
}

void ProgressController::SetMaximum(long long maximum)
{
    m_maximum = maximum;
}

void ProgressController::IncProgress(long long delta)
{
    // The total including this call; the atomic addition loses no step when several threads report
    // at once.
    const long long steps = m_steps.fetch_add(delta) + delta;
    const long long maximum = m_maximum.load();
    // Works from the running total rather than from delta, so rounding does not add up. With share
    // 66 and maximum 200, three steps give 0.99 and pass nothing, the fourth gives 1.32 and passes
    // 1, and step 200 brings the sum to 66. Without a maximum the steps pass unscaled.
    const long long due =
        maximum > 0 ? static_cast<long long>(
                          std::floor(m_share * static_cast<double>(steps) / static_cast<double>(maximum)))
                    : steps;
    long long passed = m_passed.load();
    // Only the thread that moves m_passed forward reports the difference, so no unit reaches the
    // target twice. A failed exchange reloads passed and the test runs again; if another thread
    // has already gone as far, nothing is left to report.
    while (due > passed) {
        if (m_passed.compare_exchange_weak(passed, due)) {
            m_target->IncProgress(due - passed);
            return;
        }
    }
}

bool ProgressController::CheckForStop() const
{
    return m_target->CheckForStop();
}

}  // namespace GridGraph

namespace GridGraph {
namespace {

using Graph = GridGraph_2D_4C_MT<short, short, short>;

// Builds the grid graph of an image and its hint mask and solves it; see CreateGridGraphSegmentation.
class GridGraphImpl : public EffectBaseTwoInput<SettingsEffectSegmentation>
{
public:
    GridGraphImpl(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseTwoInput(std::move(effectFactory), std::move(frameFactory)),
          m_progress(new Core::ProgressControllerStub())
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetProgressController(const SP<Core::IProgressController>& controller) override
    {
        // Keeps m_progress from being null: a stub stands in for a missing controller, so the rest
        // of the class can use it without a test.
        m_progress =
            controller ? controller : SP<Core::IProgressController>(new Core::ProgressControllerStub());
    }

    void UpdateStatistic(Core::Property& statistic) const override
    {
        // The converter exists only once a frame has needed it.
        if (m_converter)
            statistic.Add(m_converter->GetStatistic());
    }

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame, const SP<const IDataVideo>& mask) override
    {
        const std::uint32_t w = frame->GetFrameInfo()->width;
        const std::uint32_t h = frame->GetFrameInfo()->height;
        if (!mask)
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": the graph cut needs a hint mask")));
        // The filling loops read the mask at the image's coordinates, so a smaller mask would be
        // read past its end.
        if (mask->GetFrameInfo()->width != w || mask->GetFrameInfo()->height != h)
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": the hint mask does not have the image's size")));

        m_progress->SetMaximum(100);
        m_progress->SetProgress(0);
        // Rounded up to whole blocks of 640: a width of 640 gives 1 and 641 gives 2. The two
        // counts serve only the logged size.
        const long long cx = (w + 639) / 640;
        const long long cy = (h + 639) / 640;
        VLOG(30) << "Allocate memory for GridGraph: "
                 << 36LL * w * h + 2560LL * (cx * (cy - 1) + cy * (cx - 1)) + 1984;
        const SP<ProgressController> solverProgress = ProgressController::Create(m_progress, 34);
        Graph graph(static_cast<int>(w), static_cast<int>(h), 12, 640, solverProgress);

        VLOG(30) << "Prepare GridGraph graph";
        m_image = frame;
        // RGB and BGR orders share a branch because the colour distance is a sum over the
        // channels, whatever their order. The offset skips a leading alpha or padding byte, and a
        // trailing one is left out by reading just three bytes.
        switch (frame->GetPixelFormat()) {
            case PIX_FMT_RGB24:
            case PIX_FMT_BGR24:
                PrepareGraphRGB(*mask, graph, 3, 0);
                break;
            case PIX_FMT_ARGB:
            case PIX_FMT_ABGR:
            case PIX_FMT_0RGB:
            case PIX_FMT_0BGR:
                PrepareGraphRGB(*mask, graph, 4, 1);
                break;
            case PIX_FMT_RGBA:
            case PIX_FMT_BGRA:
            case PIX_FMT_RGB0:
            case PIX_FMT_BGR0:
                PrepareGraphRGB(*mask, graph, 4, 0);
                break;
            case PIX_FMT_GRAY8:
                PrepareGraphGrayscale(*mask, graph);
                break;
            default:
                // The caller's frame stays as it came: the conversion works on a copy.
                m_image = frame->Clone(IDataVideo::CopyDataCompact);
                Converter().Process(m_image);
                PrepareGraphGrayscale(*mask, graph);
                break;
        }
        // The result of the preparation is not looked at. Both controllers ask the same
        // m_progress, so a stop request that still stands is caught here, before an empty graph is
        // solved.
        if (solverProgress->CheckForStop())
            return;

        VLOG(30) << "Compute GridGraph graph";
        graph.compute_maxflow();
        if (solverProgress->CheckForStop())
            return;

        VLOG(30) << "Prepare GridGraph result";
        SP<IDataVideo> result = GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, mask->GetFrameInfo());
        const Plane out = result->GetPlane(0);
        const auto foreground = static_cast<std::uint8_t>(GetCurrentSettings().Value1);
        const auto background = static_cast<std::uint8_t>(GetCurrentSettings().Value2);
        for (std::uint32_t y = 0; y < h; ++y) {
            std::uint8_t* row = out.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < w; ++x)
                row[x] =
                    graph.is_sink_side(static_cast<int>(x), static_cast<int>(y)) ? background : foreground;
        }
        frame = result;
        VLOG(30) << "GridGraph done";
    }

private:
    IOneInputEffectVideo& Converter()
    {
        // Made on first use, since the colour and grey formats do without it. Its settings do not
        // change, so they are set once.
        if (!m_converter) {
            m_converter = SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID);
            SettingsColorspaceConverter settings(std::vector<int>{PIX_FMT_GRAY8}, true);
            settings.SetPadColor(0, 0, 0);
            m_converter->SetSettings(settings);
        }
        return *m_converter;
    }

    // Capacities of a w x h grid, all 0.
    struct Caps
    {
        // The zeros matter at the borders: the filling loops never write the links that would
        // point outside the grid.
        explicit Caps(std::size_t n) : source(n), sink(n), left(n), right(n), up(n), down(n) {}
        std::vector<short> source, sink, left, right, up, down;
    };

    // The terminal capacities of the hint m at index i.
    void SetTerminals(Caps& caps, std::size_t i, std::uint8_t m) const
    {
        // A hint equal to Value1 ties the pixel to the source, one equal to Value2 to the sink; if
        // the two values are the same, Value1 wins. Any other hint leaves both at 0 and the
        // neighbours decide. As 1024 is finite, a hint is a strong pull that the links to the
        // neighbours, up to 1025 each, can together outweigh.
        if (m == static_cast<std::uint8_t>(GetCurrentSettings().Value1))
            caps.source[i] = 1024;
        else if (m == static_cast<std::uint8_t>(GetCurrentSettings().Value2))
            caps.sink[i] = 1024;
    }

    // Fills the graph from the grey image; false after a stop request (the graph stays empty).
    bool PrepareGraphGrayscale(const IDataVideo& mask, Graph& graph)
    {
        const ConstPlane hints = mask.GetPlane(0);
        const ConstPlane image = static_cast<const IDataVideo&>(*m_image).GetPlane(0);
        const std::uint32_t w = m_image->GetFrameInfo()->width;
        const std::uint32_t h = m_image->GetFrameInfo()->height;
        Caps caps(static_cast<std::size_t>(w) * h);
        const SP<ProgressController> rows = ProgressController::Create(m_progress, 66);
        rows->SetMaximum(h);
        for (std::uint32_t y = 0; y < h; ++y) {
            const std::uint8_t* m = hints.GetOffsetPtr(0, y);
            const std::uint8_t* p = image.GetOffsetPtr(0, y);
            const std::uint8_t* below = y + 1 < h ? image.GetOffsetPtr(0, y + 1) : nullptr;
            for (std::uint32_t x = 0; x < w; ++x) {
                if (rows->CheckForStop())
                    return false;
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                SetTerminals(caps, i, m[x]);
                if (x + 1 < w) {
                    const auto c = static_cast<short>(GreyWeight(p[x], p[x + 1]));
                    // Stored in both directions, so cutting the link costs the same whichever
                    // pixel ends up on the source side. In a picture 4 wide, pixel 1 writes
                    // right[1] and left[2], then down[1] and up[5].
                    caps.right[i] = c;
                    caps.left[i + 1] = c;
                }
                if (below) {
                    const auto c = static_cast<short>(GreyWeight(p[x], below[x]));
                    caps.down[i] = c;
                    caps.up[i + w] = c;
                }
            }
            rows->IncProgress(1);
        }
        graph.set_caps(caps.source.data(), caps.sink.data(), caps.left.data(), caps.right.data(),
                       caps.up.data(), caps.down.data());
        return true;
    }

    // Fills the graph from a packed colour image of bpp bytes per pixel whose colour starts at byte
    // offset; false after a stop request (the graph stays empty).
    bool PrepareGraphRGB(const IDataVideo& mask, Graph& graph, int bpp, int offset)
    {
        const ConstPlane hints = mask.GetPlane(0);
        const ConstPlane image = static_cast<const IDataVideo&>(*m_image).GetPlane(0);
        const std::uint32_t w = m_image->GetFrameInfo()->width;
        const std::uint32_t h = m_image->GetFrameInfo()->height;
        Caps caps(static_cast<std::size_t>(w) * h);
        const SP<ProgressController> rows = ProgressController::Create(m_progress, 66);
        rows->SetMaximum(h);
        auto distance = [offset](const std::uint8_t* a, const std::uint8_t* b) {
            int d2 = 0;
            for (int k = offset; k < offset + 3; ++k) {
                const int d = a[k] - b[k];
                d2 += d * d;
            }
            return d2;
        };
        for (std::uint32_t y = 0; y < h; ++y) {
            const std::uint8_t* m = hints.GetOffsetPtr(0, y);
            const std::uint8_t* p = image.GetOffsetPtr(0, y);
            const std::uint8_t* below = y + 1 < h ? image.GetOffsetPtr(0, y + 1) : nullptr;
            for (std::uint32_t x = 0; x < w; ++x) {
                if (rows->CheckForStop())
                    return false;
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                SetTerminals(caps, i, m[x]);
                // With four bytes per pixel and offset 1, pixel 2 starts at byte 8 and its colour
                // is bytes 9 to 11.
                const std::uint8_t* here = p + static_cast<std::size_t>(x) * bpp;
                if (x + 1 < w) {
                    const auto c = static_cast<short>(ColourWeight(distance(here, here + bpp)));
                    caps.right[i] = c;
                    caps.left[i + 1] = c;
                }
                if (below) {
                    const auto c = static_cast<short>(
                        ColourWeight(distance(here, below + static_cast<std::size_t>(x) * bpp)));
                    caps.down[i] = c;
                    caps.up[i + w] = c;
                }
            }
            rows->IncProgress(1);
        }
        graph.set_caps(caps.source.data(), caps.sink.data(), caps.left.data(), caps.right.data(),
                       caps.up.data(), caps.down.data());
        return true;
    }

    SP<IOneInputEffectVideo> m_converter;
    // The image the weights are read from: the caller's frame or, for the remaining formats, its
    // grey copy.
    SP<IDataVideo> m_image;
    SP<Core::IProgressController> m_progress;
    RefCountImpl m_refCount;
};

}  // namespace
}  // namespace GridGraph

SP<ITwoInputEffectVideo> CreateGridGraphSegmentation(const SP<const IEffectFactory>& effectFactory,
                                                     const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<ITwoInputEffectVideo>(new GridGraph::GridGraphImpl(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
