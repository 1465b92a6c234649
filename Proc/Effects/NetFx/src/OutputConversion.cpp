/*
 * Turns a model's float output into the 8-bit pixels of a frame. One channel is copied value by
 * value; three channels arrive as separate red, green and blue planes and are interleaved as blue,
 * green, red. Both paths check the output's length before the first write, so a short output
 * throws with the target unchanged.
 */
#include <NetFx/OutputConversion.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace {

inline std::uint8_t OutputToByte(float value)
{
    // The fraction is cut off, not rounded: 0.5 gives 127.5 and then 127.
    const double scaled = static_cast<double>(value) * 255.0;
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(scaled >= 1.0))
        return 0;
    // Has to precede the cast, since converting a float beyond the range of int is undefined.
    if (scaled >= 255.0)
        return 255;
    return static_cast<std::uint8_t>(static_cast<int>(scaled));
}

[[noreturn]] void ThrowShortOutput()
{
    BOOST_THROW_EXCEPTION(AddStack(EffectException("The model's output is shorter than its picture")));
}

}  // namespace

void ConvertOutput(const std::vector<float>& output, IDataVideo& target, std::size_t planeSize, int channels)
{
    if (channels != 1 && channels != 3)
        BOOST_THROW_EXCEPTION(
            AddStack(EffectException("Models give 1 or 3 channels, not " + std::to_string(channels))));
    const Plane plane = target.GetPlane(0);
    const std::size_t rows = plane.rows;
    const float* values = output.data();
    if (channels == 1) {
        const std::size_t width = plane.widthBytes;
        if (output.size() < rows * width)
            ThrowShortOutput();
        for (std::size_t r = 0; r < rows; ++r) {
            // Frame rows lie stride bytes apart, while the output's rows are packed without gaps.
            std::uint8_t* row = plane.data + static_cast<std::ptrdiff_t>(r) * plane.stride;
            const float* from = values + r * width;
            for (std::size_t c = 0; c < width; ++c)
                row[c] = OutputToByte(from[c]);
        }
        return;
    }
    if (plane.widthBytes < 3)
        return;
    const std::size_t n = plane.widthBytes / 3;
    // The planes start planeSize apart even if the target shows fewer pixels: for 4 x 2, green
    // starts at 8, blue at 16, and 24 values are needed.
    if (rows * n > planeSize || output.size() < 3 * planeSize)
        ThrowShortOutput();
    const float* red = values;
    const float* green = values + planeSize;
    const float* blue = values + 2 * planeSize;
    for (std::size_t r = 0; r < rows; ++r) {
        std::uint8_t* row = plane.data + static_cast<std::ptrdiff_t>(r) * plane.stride;
        const std::size_t first = r * n;
        for (std::size_t k = 0; k < n; ++k) {
            row[3 * k] = OutputToByte(blue[first + k]);
            row[3 * k + 1] = OutputToByte(green[first + k]);
            row[3 * k + 2] = OutputToByte(red[first + k]);
        }
    }
}

}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
