#pragma once

#include <string>
#include <vector>

namespace Zelbor {
namespace Conf {

// A container the muxer offers and the FFmpeg muxer it is written with.
struct ContainerRecord
{
    std::string name;
    std::string muxer;
    bool image;
};

// Every container, in the order the format list gives them.
const std::vector<ContainerRecord>& ContainerRecords();

// The record of a container; null for a name the table does not know.
const ContainerRecord* FindContainer(const std::string& name);

}  // namespace Conf
}  // namespace Zelbor
