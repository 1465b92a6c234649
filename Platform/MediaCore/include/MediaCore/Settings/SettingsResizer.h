#pragma once

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Settings of the resizer. Mode MODE_SIZE resizes to Width x Height with the pixel aspect
// AspectNum:AspectDen, as Fit says; a side of 0 or less follows from the other by the picture's
// proportions, and both give the frame's own size. Mode MODE_SCALE multiplies both sides by Scale and
// keeps the pixel aspect. Unless ExactWidth (ExactHeight) is set an odd width (height) is rounded up to
// even. Method picks the interpolation. GetOutputFrameSize is the size the resizer produces.
class MEDIACORE_EXPORT SettingsResizer : public Settings
{
public:
    static const std::string CLASS_ID;

    static constexpr int MODE_SCALE = 3;
    static constexpr int MODE_SIZE = 4;

    static constexpr int FIT_EXACT = 1;          // exactly Width x Height (any value not listed here)
    static constexpr int FIT_INSIDE = 2;         // the largest size inside the box, proportions kept
    static constexpr int FIT_INSIDE_SHRINK = 5;  // as FIT_INSIDE, but a frame that fits keeps its size

    // Interpolation methods; method m is swscale's algorithm flag 1 << m.
    static constexpr int METHOD_FAST_BILINEAR = 0;
    static constexpr int METHOD_BILINEAR = 1;
    static constexpr int METHOD_BICUBIC = 2;
    static constexpr int METHOD_EXPERIMENTAL = 3;
    static constexpr int METHOD_POINT = 4;
    static constexpr int METHOD_AREA = 5;
    static constexpr int METHOD_BICUBLIN = 6;
    static constexpr int METHOD_GAUSS = 7;
    static constexpr int METHOD_SINC = 8;
    static constexpr int METHOD_LANCZOS = 9;
    static constexpr int METHOD_SPLINE = 10;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    // Scale near, the rest exact.
    bool operator==(const SettingsResizer& other) const;
    bool operator!=(const SettingsResizer& other) const { return !(*this == other); }

    // Width, height and pixel aspect from a frame description.
    void SetTarget(const Conf::FrameInfo& target);
    // The description of the frame that resizing a frame of the given description produces.
    Conf::FrameInfo GetOutputFrameSize(const Conf::FrameInfo& input) const;

    std::string Options;  // for the implementation; empty by default
    int Mode = MODE_SIZE;
    int Fit = FIT_EXACT;
    int Width = 0;
    int Height = 0;
    int AspectNum = 1;
    int AspectDen = 1;
    double Scale = 1.0;
    bool ExactWidth = false;
    bool ExactHeight = false;
    int Method = METHOD_BICUBIC;
};

}  // namespace Proc
}  // namespace Zelbor
