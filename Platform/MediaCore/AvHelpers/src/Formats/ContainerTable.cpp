/*
 * Holds the fixed table that maps the container names the program offers to FFmpeg muxers, and the
 * lookup by name. The format list, the image check and the global header check all read it, so a
 * new container is added here.
 */
#include "Formats/ContainerTable.h"

#include <MediaCore/Formats/IFormatFile.h>

#include <algorithm>

namespace Zelbor {
namespace Conf {

const std::vector<ContainerRecord>& ContainerRecords()
{
    using F = IFormatFile;
    // Each row gives the offered name, the muxer and whether it holds images. Several names can
    // share a muxer: FORMAT_M4A and FORMAT_M4V are both written with FORMAT_IPOD, and FORMAT_PNG
    // with FORMAT_IMAGE2. The order of the rows is the order callers see.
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
        {F::FORMAT_ASF, F::FORMAT_ASF, false},
        {F::FORMAT_WMV, F::FORMAT_ASF, false},
        {F::FORMAT_WMA, F::FORMAT_ASF, false},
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
        {F::FORMAT_JPEG, F::FORMAT_IMAGE2, true},
        {F::FORMAT_PNG, F::FORMAT_IMAGE2, true},
        {F::FORMAT_BMP, F::FORMAT_IMAGE2, true},
        {F::FORMAT_TIFF, F::FORMAT_IMAGE2, true},
        {F::FORMAT_IMAGE2, F::FORMAT_IMAGE2, true},
        {F::FORMAT_IMAGE2PIPE, F::FORMAT_IMAGE2PIPE, true},
    };
    return records;
}

const ContainerRecord* FindContainer(const std::string& name)
{
    const std::vector<ContainerRecord>& records = ContainerRecords();
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const ContainerRecord& record) { return record.name == name; });
    // The pointer stays valid until the program ends, because the table is static and constant.
    // The comparison is exact, so case matters.
    return found == records.end() ? nullptr : &*found;
}

}  // namespace Conf
}  // namespace Zelbor
