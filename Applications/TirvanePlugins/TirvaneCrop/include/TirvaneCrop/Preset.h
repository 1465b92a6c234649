#pragma once

#include <QMetaType>

#include <map>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

// The aspect presets of the crop frame; Custom leaves the frame free.
enum Preset : int
{
    Custom = 0,
    Square = 1,
    Phone = 2,
    Video = 3,
    Rudid = 4,
    SocialNetworks = 5,
    Tablet = 6,
};

// The presets' untranslated names: the panel translates them for its tiles, the statistics send them as
// they are.
static const std::map<Preset, std::string> PresetName = {
    {Custom, "Custom"}, {Square, "Square"}, {Phone, "Phone"},
    {Video, "Video"},   {Rudid, "Rudid"},   {SocialNetworks, "Social Networks"},
    {Tablet, "Tablet"},
};

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneCrop::Preset)
