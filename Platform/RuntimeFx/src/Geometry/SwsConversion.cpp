/*
 * Converts a frame's pixel format by one of two routes. Convert gathers the size, formats and
 * options into a key, then hands the pairs that Yuv444Conversion handles to it and the rest to
 * libswscale. The libswscale context is reopened only when the key changes. Convert changes the
 * context and key without a lock, so one object must not run two conversions at once.
 */
#include "SwsConversion.h"

#include "EffectError.h"
#include "VideoIO/AvModule.h"
#include "Yuv444Conversion.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <string>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

bool IsYuv(int format)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(format);
    return description != nullptr && (description->flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0;
}

}  // namespace

SwsConversion::~SwsConversion()
{
    if (m_context != nullptr)
        AvModule::Get().closeScaler(m_context);
}

void SwsConversion::Convert(const Proc::IDataVideo& source, Proc::IDataVideo& target, bool fullRange,
                            bool dither)
{
    const Conf::FrameInfo& info = *source.GetFrameInfo();
    Key key;
    key.width = static_cast<int>(info.width);
    key.height = static_cast<int>(info.height);
    key.from = source.GetPixelFormat();
    key.to = target.GetPixelFormat();
    // The option is dropped for targets that are not planar YUV, so there a change of fullRange
    // alone neither reopens the context nor rules out the faster kernels.
    key.fullRange = fullRange && IsYuv(key.to);
    key.dither = dither;
    std::uint8_t* sourcePlanes[Proc::IDataVideo::MAX_PLANES] = {};
    std::int32_t sourceStrides[Proc::IDataVideo::MAX_PLANES] = {};
    std::uint8_t* targetPlanes[Proc::IDataVideo::MAX_PLANES] = {};
    std::int32_t targetStrides[Proc::IDataVideo::MAX_PLANES] = {};
    source.GetPlanes(sourcePlanes, sourceStrides);
    target.GetPlanes(targetPlanes, targetStrides);
    // This route leaves m_context and m_key alone, so a later libswscale conversion can still
    // reuse them.
    if (!m_libswscaleOnly && Yuv444Conversion::Handles(key.from, key.to, key.fullRange, key.dither)) {
        Yuv444Conversion::Convert(key.from, sourcePlanes, sourceStrides, key.to, targetPlanes, targetStrides,
                                  key.width, key.height);
        return;
    }

    const AvModuleEntries& av = AvModule::Get();
    if (m_context == nullptr || !(key == m_key)) {
        if (m_context != nullptr)
            av.closeScaler(m_context);
        // Cleared before opening: if openScaler throws, the destructor does not close the old
        // context a second time, and the next call opens a new one whatever its key.
        m_context = nullptr;
        m_context = av.openScaler(key.width, key.height, key.from, key.to, key.fullRange, dither);
        m_key = key;
    }

    // Extra planes are not the format's: libswscale must not see them.
    const Proc::PixFmtDescription* from = Proc::PixFmtDescription::Find(key.from);
    const Proc::PixFmtDescription* to = Proc::PixFmtDescription::Find(key.to);
    // A format with three planes keeps entries 0 to 2 and loses the rest.
    for (int p = from->planes; p < Proc::IDataVideo::MAX_PLANES; ++p) {
        sourcePlanes[p] = nullptr;
        sourceStrides[p] = 0;
    }
    for (int p = to->planes; p < Proc::IDataVideo::MAX_PLANES; ++p) {
        targetPlanes[p] = nullptr;
        targetStrides[p] = 0;
    }
    if (!av.scale(m_context, sourcePlanes, sourceStrides, targetPlanes, targetStrides, key.height))
        ThrowEffectError("The conversion of pixel format " + std::to_string(key.from) + " to " +
                         std::to_string(key.to) + " failed");
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
