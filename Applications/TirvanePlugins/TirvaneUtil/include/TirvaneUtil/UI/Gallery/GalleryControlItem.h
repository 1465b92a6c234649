#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// One control of a preset panel as a gallery configuration describes it: a slider ("slider..." names)
// whose integer position range maps linearly onto a real range of the record, or a colour picker
// ("color..." names), with its caption and separator lines.
struct TIRVANEUTIL_EXPORT GalleryControlItem
{
    GalleryControlItem() : lineBefore(0), lineAfter(0) {}

    std::string name;
    std::string title;
    std::uint32_t lineBefore : 1;
    std::uint32_t lineAfter : 1;
    std::int32_t minUi = 0;
    double minCore = 0.0;
    std::int32_t maxUi = 100;
    double maxCore = 1.0;
};

using GalleryControls = std::vector<GalleryControlItem>;
using GalleryControlVisitor = std::function<void(GalleryControlItem&&, bool)>;

// One control object: "name", "title", "min"/"max" {"ui", "core"} and "line" {"before", "after"}; absent
// keys keep their defaults.
TIRVANEUTIL_EXPORT GalleryControlItem
DeserializeGalleryControlItem(const SP<const RudidUtil::ISerializer>& reader);

// Calls visitor for every control object under "settings"."controls" of reader, in order, with its
// "visible" flag (true when absent).
TIRVANEUTIL_EXPORT void DeserializeGalleryControls(const SP<const RudidUtil::ISerializer>& reader,
                                                   const GalleryControlVisitor& visitor);

// Merges a preset's own control objects into controls: a visible control replaces the first of its name
// whole or is appended; an invisible one removes the first of its name, the last control taking its place.
TIRVANEUTIL_EXPORT void MergeGalleryControls(const SP<const RudidUtil::ISerializer>& preset,
                                             GalleryControls& controls);

// Orders controls by a blank-separated list of names: listed controls first in the list's order, the
// others after them in their order. Names listed twice or naming no control change nothing.
TIRVANEUTIL_EXPORT void OrderGalleryControls(const std::string& priority, GalleryControls& controls);

}  // namespace Tirvane
}  // namespace Zelbor
