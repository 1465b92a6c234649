#pragma once

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// The data of a group of presets.
struct PresetGroupInfo
{
    // The group holds user presets.
    bool editable = false;
    std::string name;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
