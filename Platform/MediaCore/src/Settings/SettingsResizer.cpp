/*
 * Works out the frame size that the resizer produces, and compares and copies its settings through
 * Settings. GetOutputFrameSize starts from the input's size, either scales it or fits it to Width
 * and Height, then rounds to whole pixels and, unless told otherwise, up to even sides. A Width or
 * Height of 0 or less is free and follows from the other side.
 */
#include <MediaCore/Settings/SettingsResizer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Zelbor {
namespace Proc {

const std::string SettingsResizer::CLASS_ID = "EFFECT_RESIZER";

namespace {

// A side rounded to the nearest whole pixel, at least 1.
std::uint32_t Side(double value)
{
    // Written as a negation so that NaN gives 1 as well.
    if (!(value >= 1.0))
        return 1;
    // Clamped first because lround returns a long, which has 32 bits on some platforms.
    const double largest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::uint32_t>(std::lround(std::min(value, largest)));
}

std::uint32_t RoundUpToEven(std::uint32_t value)
{
    // The maximum is odd but has no larger value to go to.
    return value % 2 == 0 || value == std::numeric_limits<std::uint32_t>::max() ? value : value + 1;
}

}  // namespace

bool SettingsResizer::operator==(const SettingsResizer& other) const
{
    return Options == other.Options && Mode == other.Mode && Fit == other.Fit && Width == other.Width &&
           Height == other.Height && AspectNum == other.AspectNum && AspectDen == other.AspectDen &&
           IsNear(Scale, other.Scale) && ExactWidth == other.ExactWidth && ExactHeight == other.ExactHeight &&
           Method == other.Method;
}

void SettingsResizer::SetTarget(const Conf::FrameInfo& target)
{
    Width = static_cast<int>(target.width);
    Height = static_cast<int>(target.height);
    AspectNum = target.aspectNum;
    AspectDen = target.aspectDen;
}

Conf::FrameInfo SettingsResizer::GetOutputFrameSize(const Conf::FrameInfo& input) const
{
    const bool inputAspect = input.aspectNum > 0 && input.aspectDen > 0;
    const double inNum = inputAspect ? input.aspectNum : 1.0;
    const double inDen = inputAspect ? input.aspectDen : 1.0;

    Conf::FrameInfo output = input;
    double width = input.width;
    double height = input.height;
    // Scaling ignores the target size, and the output keeps the input's pixel aspect.
    if (Mode == MODE_SCALE) {
        width *= Scale;
        height *= Scale;
    } else {
        if (AspectNum > 0 && AspectDen > 0) {
            output.aspectNum = AspectNum;
            output.aspectDen = AspectDen;
        }
        // The picture's width over its height, counted in output pixels.
        double ratio = 1.0;
        // A 720x576 input with 16:15 pixels and a 1:1 output gives 720 * 16 / (576 * 15), about
        // 1.333, so a Width of 640 alone leads to a height of 480.
        if (input.width > 0 && input.height > 0)
            ratio = (width * inNum * output.aspectDen) / (height * inDen * output.aspectNum);
        else if (Width > 0 && Height > 0)
            ratio = static_cast<double>(Width) / Height;

        const bool fit = Fit == FIT_INSIDE || Fit == FIT_INSIDE_SHRINK;
        if (Width <= 0 && Height <= 0) {
            // The frame's own size.
        } else if (Width <= 0) {
            height = Height;
            width = Height * ratio;
        } else if (Height <= 0) {
            width = Width;
            height = Width / ratio;
        } else if (fit && static_cast<double>(Width) / Height > ratio) {
            // The box is wider than the picture, so the height limits it: 1000x480 at 1.333 gives
            // 640x480.
            height = Height;
            width = Height * ratio;
        } else if (fit) {
            width = Width;
            height = Width / ratio;
        } else {
            width = Width;
            height = Height;
        }
        // Gives way to the input size when neither side would get smaller; the sides are rounded
        // first, as they are in the output.
        if (Fit == FIT_INSIDE_SHRINK && input.width > 0 && input.height > 0 && Side(width) >= input.width &&
            Side(height) >= input.height) {
            width = input.width;
            height = input.height;
        }
    }
    output.width = Side(width);
    output.height = Side(height);
    // Evening comes last, so 853 becomes 854 unless the width is exact.
    if (!ExactWidth)
        output.width = RoundUpToEven(output.width);
    if (!ExactHeight)
        output.height = RoundUpToEven(output.height);
    return output;
}

const std::string& SettingsResizer::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsResizer::Clone() const
{
    return new SettingsResizer(*this);
}

bool SettingsResizer::IsEqualTo(const Settings& other) const
{
    return *this == dynamic_cast<const SettingsResizer&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
