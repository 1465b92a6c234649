/*
 * Pairs each known container name with a base format name, which may be itself, and a flag set on
 * the image rows. FindContainer scans the table that ContainerRecords builds once, and both hand
 * out access to that one immutable list.
 */
#include "Formats/ContainerTable.h"

#include <MediaCore/Formats/IFormatFile.h>

#include <algorithm>

namespace Zelbor {
namespace Conf {

// Built on the first call, not at program start, because the IFormatFile strings are initialised
// in another source file in an unspecified order; a call from a static initialiser could still
// meet them too early.
const std::vector<ContainerRecord>& ContainerRecords()
{
    using F = IFormatFile;
    // Names in the first column are distinct; the search stops at its first match, so a duplicate
    // row would never be found. Aliases share a base: m4a goes to ipod, wmv to asf. Gif, apng and
    // webp keep the flag false, unlike jpeg or png.
    static const std::vector<ContainerRecord> records = {
        {F::FORMAT_MP4, F::FORMAT_MP4, false},
        {F::FORMAT_MOV, F::FORMAT_MOV, false},
        {F::FORMAT_PSP, F::FORMAT_PSP, false},
        {F::FORMAT_IPOD, F::FORMAT_IPOD, false},
        {F::FORMAT_M4A, F::FORMAT_IPOD, false},
        {F::FORMAT_M4B, F::FORMAT_IPOD, false},
        {F::FORMAT_M4R, F::FORMAT_IPOD, false},
        {F::FORMAT_M4V, F::FORMAT_IPOD, false},
        {F::FORMAT_F4A, F::FORMAT_IPOD, false},
        {F::FORMAT_3GP, F::FORMAT_3GP, false},
        {F::FORMAT_3G2, F::FORMAT_3G2, false},
        {F::FORMAT_AVI, F::FORMAT_AVI, false},
        {F::FORMAT_MKV, F::FORMAT_MKV, false},
        {F::FORMAT_WEBM, F::FORMAT_WEBM, false},
        {F::FORMAT_ASF, F::FORMAT_ASF, false},
        {F::FORMAT_WMV, F::FORMAT_ASF, false},
        {F::FORMAT_WMA, F::FORMAT_ASF, false},
        {F::FORMAT_FLV, F::FORMAT_FLV, false},
        {F::FORMAT_MPEG, F::FORMAT_MPEG, false},
        {F::FORMAT_MPEG1VIDEO, F::FORMAT_MPEG, false},
        {F::FORMAT_MPEG2VIDEO, F::FORMAT_VOB, false},
        {F::FORMAT_VOB, F::FORMAT_VOB, false},
        {F::FORMAT_DVD, F::FORMAT_DVD, false},
        {F::FORMAT_VCD, F::FORMAT_VCD, false},
        {F::FORMAT_SVCD, F::FORMAT_SVCD, false},
        {F::FORMAT_MPEGTS, F::FORMAT_MPEGTS, false},
        {F::FORMAT_MPEG2TS, F::FORMAT_MPEGTS, false},
        {F::FORMAT_WTV, F::FORMAT_MPEG, false},
        {F::FORMAT_GIF, F::FORMAT_GIF, false},
        {F::FORMAT_APNG, F::FORMAT_APNG, false},
        {F::FORMAT_WEBP, F::FORMAT_WEBP, false},
        {F::FORMAT_MP3, F::FORMAT_MP3, false},
        {F::FORMAT_WAV, F::FORMAT_WAV, false},
        {F::FORMAT_FLAC, F::FORMAT_FLAC, false},
        {F::FORMAT_OGG, F::FORMAT_OGG, false},
        {F::FORMAT_JPEG, F::FORMAT_IMAGE2, true},
        {F::FORMAT_PNG, F::FORMAT_IMAGE2, true},
        {F::FORMAT_BMP, F::FORMAT_IMAGE2, true},
        {F::FORMAT_TIFF, F::FORMAT_IMAGE2, true},
        {F::FORMAT_IMAGE2, F::FORMAT_IMAGE2, true},
        {F::FORMAT_IMAGE2PIPE, F::FORMAT_IMAGE2PIPE, true},
    };
    return records;
}

// Matching is exact and case-sensitive: "matroska" is found, "mkv" gives null. The pointer stays
// valid since the table never changes.
const ContainerRecord* FindContainer(const std::string& name)
{
    const std::vector<ContainerRecord>& records = ContainerRecords();
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const ContainerRecord& record) { return record.name == name; });
    return found == records.end() ? nullptr : &*found;
}

}  // namespace Conf
}  // namespace Zelbor
