/*
 * Answers which containers can be offered and which of them hold images, both from the container
 * table.
 */
#include <MediaCore/Formats/FormatList.h>

#include "Formats/ContainerTable.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace Zelbor {
namespace Conf {

std::vector<std::string> GetFormatList()
{
    std::vector<std::string> names;
    for (const ContainerRecord& record : ContainerRecords()) {
        // An FFmpeg build may lack some muxers; their containers are left out of the list.
        if (av_guess_format(record.muxer.c_str(), nullptr, nullptr))
            names.push_back(record.name);
    }
    return names;
}

bool IsImageContainer(const std::string& container)
{
    const ContainerRecord* record = FindContainer(container);
    return record && record->image;
}

}  // namespace Conf
}  // namespace Zelbor
