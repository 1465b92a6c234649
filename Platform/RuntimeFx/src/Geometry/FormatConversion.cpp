/*
 * Converts a frame into a newly created one of another pixel format. Convert chooses the route:
 * ToPalette for palette targets, ConvertPacked between packed formats (a PAL8 source counts as
 * packed), and m_toTarget for the rest. When alpha has to be dropped, the picture first takes a
 * packed form, because ConvertPacked is the step that receives the pad colour. ToPalette calls
 * back into Convert for BGR24, which is no palette format, so the recursion ends there.
 */
#include "FormatConversion.h"
#include "Geometry/GeometryLimits.h"

#include "PackedPixels.h"

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

constexpr int ENTRY_BYTES = 4;

const Proc::PixFmtDescription& Describe(int format)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(format);
    if (description == nullptr)
        BOOST_THROW_EXCEPTION(
            AddStack(Proc::EffectException("Unknown pixel format " + std::to_string(format))));
    return *description;
}

bool IsPalette(const Proc::PixFmtDescription& description)
{
    return (description.flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0;
}

// Alpha in the pixels or in the palette.
bool CarriesAlpha(const Proc::PixFmtDescription& description)
{
    return description.HasAlpha() || IsPalette(description);
}

PackedLayout BgraLayout()
{
    PackedLayout layout;
    FindPackedLayout(Proc::PIX_FMT_BGRA, layout);
    return layout;
}

// Index of a colour in the fixed palette of 8 reds, 8 greens and 4 blues.
std::uint8_t FixedPaletteIndex(unsigned r, unsigned g, unsigned b)
{
    // Each channel is rounded to its nearest level and packed as three red bits, three green and
    // two blue. Grey 128 gives levels 4, 4 and 2, so the index is 128 + 16 + 2 = 146.
    const unsigned r3 = (r * 7 + 127) / 255;
    const unsigned g3 = (g * 7 + 127) / 255;
    const unsigned b2 = (b * 3 + 127) / 255;
    return static_cast<std::uint8_t>((r3 << 5) | (g3 << 2) | b2);
}

void WriteFixedPalette(std::uint8_t* palette)
{
    for (unsigned i = 0; i < PALETTE_ENTRIES; ++i) {
        std::uint8_t* entry = palette + i * ENTRY_BYTES;
        // The bit positions must mirror FixedPaletteIndex. Index 146 unpacks to blue 2, green 4
        // and red 4, written as 170, 145 and 145. Multiplying before dividing lets the top level
        // reach exactly 255.
        entry[0] = static_cast<std::uint8_t>((i & 0x3) * 255 / 3);
        entry[1] = static_cast<std::uint8_t>(((i >> 2) & 0x7) * 255 / 7);
        entry[2] = static_cast<std::uint8_t>(((i >> 5) & 0x7) * 255 / 7);
        entry[3] = 255;
    }
}

}  // namespace

FormatConversion::FormatConversion(SP<const Proc::IFactoryDataVideo> frameFactory)
    : m_frameFactory(std::move(frameFactory))
{
}

SP<Proc::IDataVideo> FormatConversion::NewFrame(const Proc::IDataVideo& source, int format) const
{
    // The new frame gets the source's frame info, and thus its size, while the timestamps are
    // carried over separately below.
    SP<Proc::IDataVideo> frame = m_frameFactory->CreateDataVideo(format, source.GetFrameInfo());
    frame->SetPts(source.GetPts());
    frame->SetTime(source.GetTime());
    return frame;
}

SP<Proc::IDataVideo> FormatConversion::Convert(const Proc::IDataVideo& source, int targetFormat,
                                               const Options& options)
{
    const Proc::PixFmtDescription& from = Describe(source.GetPixelFormat());
    const Proc::PixFmtDescription& to = Describe(targetFormat);
    // Tested first, so even a PAL8 source with a PAL8 target is taken apart and gets a newly built
    // palette.
    if (IsPalette(to))
        return ToPalette(source, options);

    // Only the yes or no of these lookups matters here; ConvertPacked finds the layouts again for
    // itself.
    PackedLayout layout;
    const bool packedSource = FindPackedLayout(from.format, layout) || IsPalette(from);
    const bool packedTarget = FindPackedLayout(to.format, layout);
    SP<Proc::IDataVideo> result = NewFrame(source, to.format);
    if (packedSource && packedTarget) {
        ConvertPacked(source, *result, options);
        return result;
    }
    // The direct route is for pictures that lose no alpha: the source has none, or the target can
    // hold it.
    if (!CarriesAlpha(from) || to.HasAlpha()) {
        m_toTarget.Convert(source, *result, options.fullRange, options.dither);
        return result;
    }

    // Alpha is dropped: lay the picture over the pad colour in a packed form first.
    const Proc::IDataVideo* withAlpha = &source;
    // Declared outside the branch because withAlpha may point into this frame until the last
    // conversion is done.
    SP<Proc::IDataVideo> bgra;
    if (!packedSource) {
        bgra = NewFrame(source, Proc::PIX_FMT_BGRA);
        // Range and dither are passed as false here; the caller's choices apply only where
        // m_toTarget writes the final format.
        m_toIntermediate.Convert(source, *bgra, false, false);
        withAlpha = bgra.get();
    }
    if (packedTarget) {
        ConvertPacked(*withAlpha, *result, options);
        return result;
    }
    // The target is not packed, so the padding is done into BGR24 and that opaque picture is then
    // converted.
    SP<Proc::IDataVideo> opaque = NewFrame(source, Proc::PIX_FMT_BGR24);
    ConvertPacked(*withAlpha, *opaque, options);
    m_toTarget.Convert(*opaque, *result, options.fullRange, options.dither);
    return result;
}

void FormatConversion::ConvertPacked(const Proc::IDataVideo& source, Proc::IDataVideo& target,
                                     const Options& options) const
{
    PackedLayout to;
    FindPackedLayout(target.GetPixelFormat(), to);
    const Conf::FrameInfo& info = *source.GetFrameInfo();
    const int width = static_cast<int>(info.width);
    const int height = static_cast<int>(info.height);
    const Proc::ConstPlane in = source.GetPlane(0);
    const Proc::Plane out = target.GetPlane(0);

    PackedLayout from;
    // A PAL8 source has no packed layout and falls through to the palette code below. Other
    // sources must have one, since what follows reads plane 1 as a palette.
    if (FindPackedLayout(source.GetPixelFormat(), from)) {
        ConvertPackedPixels(in.data, static_cast<std::size_t>(in.stride), from, out.data,
                            static_cast<std::size_t>(out.stride), to, width, height, options.pad);
        return;
    }

    // PAL8: each row is looked up in the palette (blue, green, red, alpha entries) first; a BGRA target
    // takes the entries as they are.
    const std::uint8_t* palette = source.GetPlane(1).data;
    const PackedLayout bgra = BgraLayout();
    if (to.format == Proc::PIX_FMT_BGRA) {
        ForStripes(cv::Range(0, height), width, [&](const cv::Range& range) {
            for (int y = range.start; y < range.end; ++y) {
                const std::uint8_t* indexes = in.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                std::uint8_t* row = out.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                for (int x = 0; x < width; ++x)
                    std::memcpy(row + x * ENTRY_BYTES, palette + indexes[x] * ENTRY_BYTES, ENTRY_BYTES);
            }
        });
        return;
    }
    ForStripes(cv::Range(0, height), width, [&](const cv::Range& range) {
        // Each stripe has its own row buffer, so stripes never write to shared scratch memory. One
        // 32-bit element holds one palette entry, copied bytewise to keep its byte order.
        std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
        for (int y = range.start; y < range.end; ++y) {
            const std::uint8_t* indexes = in.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
            for (int x = 0; x < width; ++x)
                std::memcpy(&row[static_cast<std::size_t>(x)], palette + indexes[x] * ENTRY_BYTES,
                            ENTRY_BYTES);
            ConvertPackedRow(reinterpret_cast<const std::uint8_t*>(row.data()), bgra,
                             out.GetOffsetPtr(0, static_cast<std::uint32_t>(y)), to, width, options.pad);
        }
    });
}

SP<Proc::IDataVideo> FormatConversion::ToPalette(const Proc::IDataVideo& source, const Options& options)
{
    const Proc::IDataVideo* bgr = &source;
    SP<Proc::IDataVideo> converted;
    if (source.GetPixelFormat() != Proc::PIX_FMT_BGR24) {
        // Alpha is laid over the pad colour in this step, which is why the palette entries written
        // below can all be opaque.
        converted = Convert(source, Proc::PIX_FMT_BGR24, options);
        bgr = converted.get();
    }

    SP<Proc::IDataVideo> result = NewFrame(source, Proc::PIX_FMT_PAL8);
    const Conf::FrameInfo& info = *source.GetFrameInfo();
    const Proc::ConstPlane in = bgr->GetPlane(0);
    const Proc::Plane indexes = result->GetPlane(0);
    std::uint8_t* palette = result->GetPlane(1).data;

    // The picture's own colours while there are few enough of them.
    std::unordered_map<std::uint32_t, std::uint8_t> colours;
    bool fits = true;
    for (std::uint32_t y = 0; y < info.height && fits; ++y) {
        const std::uint8_t* pixel = in.GetOffsetPtr(0, y);
        std::uint8_t* index = indexes.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < info.width; ++x, pixel += 3) {
            // The key packs blue, green and red from the low byte up: bytes 10, 20, 30 give 10 +
            // 5120 + 1966080 = 1971210. The palette loop below unpacks it in the same order.
            const std::uint32_t key =
                pixel[0] | (std::uint32_t{pixel[1]} << 8) | (std::uint32_t{pixel[2]} << 16);
            auto found = colours.find(key);
            if (found == colours.end()) {
                if (colours.size() == PALETTE_ENTRIES) {
                    // The break leaves only the row; the outer condition on fits ends the scan.
                    // Indexes written so far are all replaced by the fixed palette pass.
                    fits = false;
                    break;
                }
                // The size is read before the insertion, so colours are numbered from 0 in order
                // of first appearance. The full check above keeps the number within the palette.
                found = colours.emplace(key, static_cast<std::uint8_t>(colours.size())).first;
            }
            index[x] = found->second;
        }
    }
    if (fits) {
        // Entries beyond the colours found would otherwise keep whatever the new frame's memory
        // held.
        std::memset(palette, 0, PALETTE_ENTRIES * ENTRY_BYTES);
        for (const auto& colour : colours) {
            std::uint8_t* entry = palette + colour.second * ENTRY_BYTES;
            entry[0] = static_cast<std::uint8_t>(colour.first & 0xff);
            entry[1] = static_cast<std::uint8_t>((colour.first >> 8) & 0xff);
            entry[2] = static_cast<std::uint8_t>((colour.first >> 16) & 0xff);
            entry[3] = 255;
        }
        return result;
    }

    WriteFixedPalette(palette);
    for (std::uint32_t y = 0; y < info.height; ++y) {
        const std::uint8_t* pixel = in.GetOffsetPtr(0, y);
        std::uint8_t* index = indexes.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < info.width; ++x, pixel += 3)
            index[x] = FixedPaletteIndex(pixel[2], pixel[1], pixel[0]);
    }
    return result;
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
