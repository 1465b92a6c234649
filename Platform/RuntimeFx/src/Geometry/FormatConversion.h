#pragma once

#include "SwsConversion.h"

#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Settings/Color.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Brings frames into another pixel format. Packed RGB and grey formats are converted by this layer's
// own kernels, planar and YUV formats by libswscale; alpha the target cannot carry (including the
// alpha of a PAL8 palette) is laid over the pad colour. PAL8 targets get the frame's own colours when
// it has at most 256 of them, otherwise a palette of 8 reds, 8 greens and 4 blues.
class FormatConversion
{
public:
    struct Options
    {
        Proc::Color pad{0, 0, 0, 255};
        bool fullRange = false;
        bool dither = false;
    };

    explicit FormatConversion(SP<const Proc::IFactoryDataVideo> frameFactory);

    // A new frame of the target format with the source's size and time stamps. Throws EffectException
    // for a format the runtime does not know.
    SP<Proc::IDataVideo> Convert(const Proc::IDataVideo& source, int targetFormat, const Options& options);

private:
    SP<Proc::IDataVideo> NewFrame(const Proc::IDataVideo& source, int format) const;
    void ConvertPacked(const Proc::IDataVideo& source, Proc::IDataVideo& target,
                       const Options& options) const;
    SP<Proc::IDataVideo> ToPalette(const Proc::IDataVideo& source, const Options& options);

    SP<const Proc::IFactoryDataVideo> m_frameFactory;
    SwsConversion m_toIntermediate;
    SwsConversion m_toTarget;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
