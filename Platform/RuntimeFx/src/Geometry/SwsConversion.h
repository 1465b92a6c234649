#pragma once

#include <RuntimeFx/RuntimeFxExport.h>

#include <MediaCore/Frames/IDataVideo.h>

struct SwsContext;

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Pixel-format conversion of whole frames of one size through libswscale (BT.601). The scaling context
// is kept while the formats, the size and the options stay the same. Between packed RGB and YUV 4:4:4
// the layer's own kernels (Yuv444Conversion) give libswscale's bytes faster and stand in for it, unless
// libswscaleOnly asks for libswscale itself.
class RUNTIMEFX_EXPORT SwsConversion
{
public:
    explicit SwsConversion(bool libswscaleOnly = false) : m_libswscaleOnly(libswscaleOnly) {}
    ~SwsConversion();

    SwsConversion(const SwsConversion&) = delete;
    SwsConversion& operator=(const SwsConversion&) = delete;

    // Converts source into target, a frame of the same size. fullRange gives YUV targets the full
    // 0..255 range; dither diffuses the error where precision is lost. Throws EffectException when
    // libswscale cannot convert between the formats.
    void Convert(const Proc::IDataVideo& source, Proc::IDataVideo& target, bool fullRange, bool dither);

private:
    struct Key
    {
        int width = 0;
        int height = 0;
        int from = -1;
        int to = -1;
        bool fullRange = false;
        bool dither = false;

        bool operator==(const Key& other) const
        {
            return width == other.width && height == other.height && from == other.from && to == other.to &&
                   fullRange == other.fullRange && dither == other.dither;
        }
    };

    bool m_libswscaleOnly = false;
    SwsContext* m_context = nullptr;
    Key m_key;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
