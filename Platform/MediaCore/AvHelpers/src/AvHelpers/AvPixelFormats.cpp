/*
 * Maps pixel formats between the program's numbers and FFmpeg's. The link is the FFmpeg name in
 * each record, because FFmpeg's numbers can differ between its builds. Both directions give -1
 * when there is no counterpart.
 */
#include <MediaCore/AvHelpers/AvPixelFormats.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <cstring>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// The installed FFmpeg's value of every record, in the order of the table.
const std::vector<int>& FFmpegValues()
{
    // Looked up once, on first use. Names the FFmpeg in use lacks are stored as -1 and not
    // skipped, so that positions keep matching the records.
    static const std::vector<int> values = [] {
        std::vector<int> result;
        result.reserve(PixFmtDescription::s_pixelFormatRecords.size());
        for (const PixFmtDescription& record : PixFmtDescription::s_pixelFormatRecords)
            result.push_back(static_cast<int>(av_get_pix_fmt(record.name)));
        return result;
    }();
    return values;
}

}  // namespace

int ToFFmpegPixelFormat(int format)
{
    const PixFmtDescription* description = PixFmtDescription::Find(format);
    if (description == nullptr)
        return -1;
    // The record's position in the table is the index, which requires Find to return a pointer
    // into that same table.
    return FFmpegValues()[static_cast<std::size_t>(description -
                                                   PixFmtDescription::s_pixelFormatRecords.data())];
}

int FromFFmpegPixelFormat(int ffmpegFormat)
{
    if (ffmpegFormat < 0)
        return -1;
    const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(ffmpegFormat));
    if (name == nullptr)
        return -1;
    for (const PixFmtDescription& record : PixFmtDescription::s_pixelFormatRecords) {
        if (std::strcmp(record.name, name) == 0)
            return record.format;
    }
    return -1;
}

}  // namespace Proc
}  // namespace Zelbor
