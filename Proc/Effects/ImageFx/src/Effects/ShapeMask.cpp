/*
 * Replaces a frame with a gray mask of the same size: foreground inside a shape, background far
 * from it and a smooth falloff between. The mask is evaluated on a coarse grid, where a normaliser
 * maps each point to coordinates with the shape's edge at 1, and is then enlarged to the frame's
 * size. Changing the settings rebuilds the falloff and drops the normaliser, which the next frame
 * creates for its own grid. While the grid is filled, several threads may read this state, so it
 * must not change during that pass.
 */
#include <ImageFx/Effects/ShapeMask.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectShapeMask.h>

#include <MediaCore/Frames/ForStripes.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace Zelbor {
namespace Proc {
namespace {

// What one grid point of the mask costs, in pixels of a plain pass over a frame.
constexpr std::int64_t GRID_POINT_COST = 32;

// The falloff beyond the shape's edge: a cubic Hermite segment from Foreground at distance 0 to Background
// at distance T - 1, whose slopes at the two ends are the two tilts. Overshooting tilts are clamped to the
// byte range.
class MaskFalloff
{
public:
    // The tilts are slopes per unit of distance, but the curve runs over u from 0 to 1;
    // multiplying by the band length converts them.
    MaskFalloff(const SettingsEffectShapeMask& settings, double limit)
        : m_foreground(settings.Foreground),
          m_background(settings.Background),
          m_band(limit - 1.0),
          m_tiltIn(settings.ForegroundTilt * (limit - 1.0)),
          m_tiltOut(settings.BackgroundTilt * (limit - 1.0))
    {
    }

    // With foreground 255, background 0, no tilts and a band of 2, distance 1 gives u 0.5 and
    // 127.5, stored as 128. The two early returns also cover a band of 0 or less, so the division
    // is reached only with a positive band.
    std::uint8_t At(double e) const
    {
        if (e <= 0.0)
            return m_foreground;
        if (e >= m_band)
            return m_background;
        const double u = e / m_band;
        const double u2 = u * u;
        const double u3 = u2 * u;
        const double value = (2 * u3 - 3 * u2 + 1) * m_foreground + (u3 - 2 * u2 + u) * m_tiltIn +
                             (-2 * u3 + 3 * u2) * m_background + (u3 - u2) * m_tiltOut;
        const double rounded = std::trunc(value >= 0.0 ? value + 0.5 : value - 0.5);
        return static_cast<std::uint8_t>(std::clamp(rounded, 0.0, 255.0));
    }

    std::uint8_t Foreground() const { return m_foreground; }
    std::uint8_t Background() const { return m_background; }
    double Band() const { return m_band; }

private:
    std::uint8_t m_foreground;
    std::uint8_t m_background;
    double m_band;
    double m_tiltIn;
    double m_tiltOut;
};

// Holds what is derived from the settings, and the normaliser, which also depends on the frame's
// size. Configure has to run after each change of settings, and runs once in the constructor so
// that the falloff exists before the first frame.
class ShapeMask : public EffectBaseOneInput<SettingsEffectShapeMask>
{
public:
    ShapeMask(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_resizer(SubEffects::MakeOne(*GetEffectFactory(), SettingsResizer::CLASS_ID))
    {
        Configure();
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void SetSettings(const SettingsEffectShapeMask& settings) override
    {
        // Checked before the base class takes the settings over, so a rejected shape leaves the
        // previous ones in force.
        if (settings.Shape < 0 || settings.Shape > 3) {
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException("Unknown mask shape " + std::to_string(settings.Shape))));
        }
        EffectBaseOneInput::SetSettings(settings);
        Configure();
    }
    using EffectBaseOneInput::SetSettings;

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        const IFactoryDataVideo& frames = *GetFrameFactory();
        // A uniform mask needs no grid; if both flags are set, the foreground wins.
        if (m_foregroundOnly || m_backgroundOnly) {
            const std::uint8_t value =
                m_foregroundOnly ? GetCurrentSettings().Foreground : GetCurrentSettings().Background;
            SP<IDataVideo> filled = frames.CreateDataVideo(PIX_FMT_GRAY8, &info);
            filled->Fill(Color(value, value, value, 255));
            frame = filled;
            return;
        }

        const std::uint32_t width = info.width;
        const std::uint32_t height = info.height;
        // A 4000 x 3000 frame gets step 3000 / 256 = 11 and a grid of 363 x 272. With a shorter
        // side below 512 the step is 1 and the grid is the mask itself.
        const std::uint32_t step = std::max<std::uint32_t>(1, std::min(width, height) / 256);
        Conf::FrameInfo grid = info;
        grid.width = width / step;
        grid.height = height / step;
        // The normaliser is made for the grid's size, not the frame's, and is kept until the frame
        // description changes or Configure clears it.
        if (!m_normalizer || info != m_info) {
            m_info = info;
            m_normalizer = GetCurrentSettings().GetNormalizer({grid.width, grid.height});
        }

        SP<IDataVideo> mask = frames.CreateDataVideo(PIX_FMT_GRAY8, &grid);
        const Plane plane = mask->GetPlane(0);
        // Each grid point costs a call of the normaliser and a square root or a cubic: weighed as the pixels
        // of a plain pass, a grid of a photo would stay on one thread.
        ForStripes(
            cv::Range(0, static_cast<int>(grid.height)), std::int64_t{grid.width} * GRID_POINT_COST,
            [&](const cv::Range& rows) {
                for (int i = rows.start; i < rows.end; ++i) {
                    std::uint8_t* row = plane.GetOffsetPtr(0, static_cast<std::uint32_t>(i));
                    for (std::uint32_t j = 0; j < grid.width; ++j)
                        row[j] = Evaluate(m_normalizer({static_cast<double>(j), static_cast<double>(i)}));
                }
            });

        if (step > 1) {
            SettingsResizer resize;
            resize.Mode = SettingsResizer::MODE_SIZE;
            resize.Fit = SettingsResizer::FIT_EXACT;
            // The resizer is given even sizes, so 1001 becomes 1002; SetRegion below cuts the mask
            // back to the exact frame size.
            resize.Width = static_cast<int>(width + width % 2);
            resize.Height = static_cast<int>(height + height % 2);
            resize.AspectNum = info.aspectNum;
            resize.AspectDen = info.aspectDen;
            resize.Method = SettingsResizer::METHOD_FAST_BILINEAR;
            m_resizer->SetSettings(resize);
            m_resizer->Process(mask);
            mask->SetRegion(0, 0, width, height);
        }
        frame = mask;
    }

private:
    // The mask byte of a point in the shape's normalised coordinates.
    std::uint8_t Evaluate(const SettingsEffectShapeMask::Position& p) const
    {
        const MaskFalloff& curve = *m_falloff;
        if (m_ellipse) {
            // Comparing squares spares the square root for points inside the shape or beyond the
            // falloff.
            const double r2 = p.first * p.first + p.second * p.second;
            if (r2 <= 1.0)
                return curve.Foreground();
            if (r2 >= m_limit * m_limit)
                return curve.Background();
            return curve.At(std::sqrt(r2) - 1.0);
        }
        const double ax = std::fabs(p.first);
        const double ay = std::fabs(p.second);
        if (ax <= 1.0 && ay <= 1.0)
            return curve.Foreground();
        if (ax >= m_limit || ay >= m_limit)
            return curve.Background();
        // Beside an edge the distance runs along one axis only. Past a corner it is measured from
        // the corner, which rounds the falloff: 1.3 and 1.4 give hypot(0.3, 0.4) = 0.5.
        if (ay <= 1.0)
            return curve.At(ax - 1.0);
        if (ax <= 1.0)
            return curve.At(ay - 1.0);
        const double d = std::hypot(ax - 1.0, ay - 1.0);
        if (d >= curve.Band())
            return curve.Background();
        return curve.At(d);
    }

    // The evaluator and the flags of the current settings; the normaliser follows on the next frame.
    void Configure()
    {
        const SettingsEffectShapeMask& s = GetCurrentSettings();
        m_info = Conf::FrameInfo();
        m_info.width = m_info.height = 0;
        m_info.aspectNum = m_info.aspectDen = 0;
        m_normalizer = nullptr;
        m_foregroundOnly = s.IsForegroundOnly();
        m_backgroundOnly = s.IsBackgroundOnly();
        // m_limit is where the background begins, in normalised coordinates. Mode 1 divides by the
        // shorter side of the shape: a threshold of 300 for a shape of 200 x 100 gives 3.
        if (s.ThresholdMode == 0)
            m_limit = s.Threshold;
        else if (s.ThresholdMode == 1)
            m_limit = s.Threshold / std::min(s.Width, s.Height);
        else
            m_limit = 3.0;
        m_falloff = std::make_unique<MaskFalloff>(s, m_limit);
        m_ellipse = s.Shape == 0 || s.Shape == 1;
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_resizer;
    std::unique_ptr<MaskFalloff> m_falloff;
    double m_limit = 0.0;
    bool m_ellipse = true;
    bool m_foregroundOnly = false;
    bool m_backgroundOnly = false;
    Conf::FrameInfo m_info;
    SettingsEffectShapeMask::Normalizer m_normalizer;
};

}  // namespace

SP<IOneInputEffectVideo> CreateShapeMask(const SP<const IEffectFactory>& effectFactory,
                                         const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new ShapeMask(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
