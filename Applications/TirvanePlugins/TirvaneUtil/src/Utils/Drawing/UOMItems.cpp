/*
 * Keeps a fixed table from each size unit to its texts and number, and hands out copies of its
 * entries.
 */
#include <TirvaneUtil/Utils/Drawing/UOMItems.h>

namespace Zelbor {
namespace Tirvane {

using SizeUOM = DovizIded::ResizeSettings::SizeUOM;

const std::map<SizeUOM, UOMItems::UOMInfo> UOMItems::s_items = {
    {DovizIded::ResizeSettings::Pixels, {QStringLiteral("pixels"), QStringLiteral("pixels"), -1.0}},
    {DovizIded::ResizeSettings::Percents, {QStringLiteral("percents"), QStringLiteral("percents"), -1.0}},
    {DovizIded::ResizeSettings::Centimeters, {QStringLiteral("cm"), QStringLiteral("cm"), 300.0}},
    {DovizIded::ResizeSettings::Inches, {QStringLiteral("inches"), QStringLiteral("inches"), 300.0}},
};

UOMItems::UOMInfo UOMItems::GetInfo(SizeUOM unit)
{
    // A unit outside the table gives a default-made UOMInfo, not an error, so a new unit needs its
    // own row.
    const auto found = s_items.find(unit);
    return found != s_items.end() ? found->second : UOMInfo{};
}

}  // namespace Tirvane
}  // namespace Zelbor
