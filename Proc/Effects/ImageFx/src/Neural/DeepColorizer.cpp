/*
 * Colours a frame by keeping its brightness and taking its chroma from a neural model. The model
 * sees the frame first and answers two 256 x 256 planes; the frame is then converted to BGR24, and
 * each pixel is rebuilt from its own luma and the chroma interpolated at its position. Fine detail
 * thus comes from the frame at full size, and only the colour is as coarse as the model's planes.
 * The detector is made on first use and kept for later frames.
 */
#include <ImageFx/Effects/DeepColorizer.h>

#include "Composite/SubEffects.h"
#include "Neural/NeuralWrapperSupport.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <Neural/CreateNeural.h>
#include <Neural/SettingsNeural.h>

#include <PictureParams/SettingsEffectDeepColorizer.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// The size of the model's grey input and of each chroma plane it answers.
constexpr int MODEL_SIDE = 256;

// Clamping comes before the cast because rebuilt channels can leave the byte range: 300 becomes
// 255 and -12 becomes 0, where a bare cast would wrap.
std::uint8_t ToByte(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The sample of a MODEL_SIDE x MODEL_SIDE plane at (x, y) of a frame of width x height, interpolated
// linearly between the plane's sample centres.
double Sample(const std::uint8_t* plane, int x, int y, int width, int height)
{
    // Maps pixel centres to plane centres. At width 512, x = 1 gives 1.5 * 256 / 512 - 0.5 = 0.25,
    // so column 0 counts 0.75 and column 1 counts 0.25; x = 0 gives -0.25 and is clamped to 0.
    const double px = std::clamp((x + 0.5) * MODEL_SIDE / width - 0.5, 0.0, MODEL_SIDE - 1.0);
    const double py = std::clamp((y + 0.5) * MODEL_SIDE / height - 0.5, 0.0, MODEL_SIDE - 1.0);
    const int x0 = static_cast<int>(px);
    const int y0 = static_cast<int>(py);
    // At the last column x0 + 1 would step into the next row, or past the plane in the last row.
    // The clamp repeats the edge sample, whose weight fx is 0 there.
    const int x1 = std::min(x0 + 1, MODEL_SIDE - 1);
    const int y1 = std::min(y0 + 1, MODEL_SIDE - 1);
    const double fx = px - x0;
    const double fy = py - y0;
    const auto at = [plane](int column, int row) {
        return static_cast<double>(plane[row * MODEL_SIDE + column]);
    };
    return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
           (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
}

class DeepColorizer : public EffectBaseOneInput<SettingsEffectDeepColorizer>
{
public:
    // The converter's target format is the same for every frame, so it is set once here.
    DeepColorizer(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID))
    {
        m_converter->SetSettings(NeuralWrappers::ConvertTo(PIX_FMT_BGR24));
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // Without a model folder there is nothing to run: frames pass untouched.
    bool IsSettingsEmpty() const override { return GetCurrentSettings().modelPath.empty(); }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const Conf::FrameInfo& info = *frame->GetFrameInfo();
        // An empty frame has nothing to colour, and Sample divides by the width and height.
        if (info.width == 0 || info.height == 0)
            return;
        // Has to run before the conversion, so that the model gets the frame as it came in.
        const std::vector<unsigned char> chroma = Chroma(frame);
        m_converter->Process(frame);
        // The size is read again because the converter takes the pointer by reference and may
        // leave another frame in it.
        const int width = static_cast<int>(frame->GetFrameInfo()->width);
        const int height = static_cast<int>(frame->GetFrameInfo()->height);
        const Plane plane = frame->GetPlane(0);
        // The red-difference plane comes first and the blue-difference plane follows it directly;
        // swapping them would swap reds and blues.
        const std::uint8_t* cr = chroma.data();
        const std::uint8_t* cb = chroma.data() + MODEL_SIDE * MODEL_SIDE;
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = plane.data + static_cast<std::ptrdiff_t>(y) * plane.stride;
            for (int x = 0; x < width; ++x) {
                std::uint8_t* pixel = row + 3 * x;
                // Luma has to be taken before the writes below, which overwrite the three bytes it
                // is made from. The order in memory is blue, green, red.
                const double luma = 0.114 * pixel[0] + 0.587 * pixel[1] + 0.299 * pixel[2];
                const double red = Sample(cr, x, y, width, height) - 128.0;
                const double blue = Sample(cb, x, y, width, height) - 128.0;
                // Full-range BT.601 conversion, where a chroma of 128 means no colour. Luma 100
                // with cr 148 and cb 128 gives blue 100, green 100 - 14.28, so 86, and red 128.04,
                // so 128.
                pixel[0] = ToByte(luma + 1.772 * blue);
                pixel[1] = ToByte(luma - 0.344136 * blue - 0.714136 * red);
                pixel[2] = ToByte(luma + 1.402 * red);
            }
        }
    }

private:
    // The model's two chroma planes for the frame (the frame stays as it is).
    std::vector<unsigned char> Chroma(SP<IDataVideo>& frame)
    {
        // Creating the detector and resolving its model file happen once; later frames go straight
        // to Process.
        if (!m_detector) {
            m_detector.reset(Neural::CreateNeural(Neural::Colorizer));
            // The model is opened from the settings' folder when it is a downloaded-libraries folder.
            const std::string file =
                NeuralWrappers::ModelFile(GetCurrentSettings(), DownloadableResourse::DeepChromatron);
            Neural::SettingsNeural settings(file, MODEL_SIDE, MODEL_SIDE, 1);
            settings.modelFlag = true;
            m_detector->SetSettings(settings);
        }
        std::unique_ptr<Neural::NeuralResult> result(m_detector->Process(frame));
        std::vector<unsigned char> bytes = std::get<std::vector<unsigned char>>(result->payload);
        // Two planes of 65536 bytes, 131072 in all. The pixel loop reads through bare pointers, so
        // a shorter answer must be refused here; bytes beyond that are ignored.
        const std::size_t needed = 2u * MODEL_SIDE * MODEL_SIDE;
        if (bytes.size() < needed) {
            BOOST_THROW_EXCEPTION(AddStack(EffectException(GetEffectId() + ": the colouring model gave " +
                                                           std::to_string(bytes.size()) + " values, not " +
                                                           std::to_string(needed))));
        }
        return bytes;
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_converter;
    SP<Neural::NeuralBase> m_detector;
};

}  // namespace

SP<IOneInputEffectVideo> CreateDeepColorizer(const SP<const IEffectFactory>& effectFactory,
                                             const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DeepColorizer(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
