/*
 * Reads descriptions of gallery controls from serialized settings and combines them into one list.
 * DeserializeGalleryControls walks the elements and hands each to a visitor, MergeGalleryControls
 * uses this to apply a preset on top of an existing list, and OrderGalleryControls sorts the
 * result. Controls are identified by name throughout.
 */
#include <TirvaneUtil/UI/Gallery/GalleryControlItem.h>

#include <algorithm>
#include <sstream>

namespace Zelbor {
namespace Tirvane {

namespace {

const std::string KEY_SETTINGS = "settings";
const std::string KEY_CONTROLS = "controls";
const std::string KEY_VISIBLE = "visible";

// The current values serve as defaults, so a missing child or a missing entry leaves ui and core
// as they were.
void ReadEnd(const SP<const RudidUtil::ISerializer>& reader, const std::string& key, std::int32_t& ui,
             double& core)
{
    if (const SP<const RudidUtil::ISerializer> end = reader->GetChild(key)) {
        ui = end->ReadInt("ui", ui);
        core = end->ReadDouble("core", core);
    }
}

}  // namespace

// The reader must not be null here; the loop in DeserializeGalleryControls skips null elements
// before calling.
GalleryControlItem DeserializeGalleryControlItem(const SP<const RudidUtil::ISerializer>& reader)
{
    GalleryControlItem item;
    item.name = reader->ReadString("name", item.name);
    item.title = reader->ReadString("title", item.title);
    ReadEnd(reader, "min", item.minUi, item.minCore);
    ReadEnd(reader, "max", item.maxUi, item.maxCore);
    if (const SP<const RudidUtil::ISerializer> line = reader->GetChild("line")) {
        item.lineBefore = line->ReadBool("before", false) ? 1 : 0;
        item.lineAfter = line->ReadBool("after", false) ? 1 : 0;
    }
    return item;
}

void DeserializeGalleryControls(const SP<const RudidUtil::ISerializer>& reader,
                                const GalleryControlVisitor& visitor)
{
    const SP<const RudidUtil::ISerializer> settings = reader ? reader->GetChild(KEY_SETTINGS) : nullptr;
    if (!settings)
        return;
    const SP<const RudidUtil::ISerializerCollection> controls = settings->GetCollection(KEY_CONTROLS);
    if (!controls)
        return;
    for (std::size_t i = 0; i < controls->Count(); ++i) {
        const SP<const RudidUtil::ISerializer> element = controls->At(i);
        if (!element)
            continue;
        // An element without the visibility entry counts as visible.
        visitor(DeserializeGalleryControlItem(element), element->ReadBool(KEY_VISIBLE, true));
    }
}

// A visible item replaces the one of the same name in place or is appended; a hidden one removes
// it. Removal fills the gap with the last element, so it changes the order: hiding A in A, B, C
// leaves C, B. Call OrderGalleryControls afterwards if the order matters.
void MergeGalleryControls(const SP<const RudidUtil::ISerializer>& preset, GalleryControls& controls)
{
    DeserializeGalleryControls(preset, [&controls](GalleryControlItem&& item, bool visible) {
        const auto found = std::find_if(controls.begin(), controls.end(),
                                        [&item](const GalleryControlItem& c) { return c.name == item.name; });
        if (found == controls.end()) {
            if (visible)
                controls.push_back(std::move(item));
        } else if (visible) {
            *found = std::move(item);
        } else {
            *found = std::move(controls.back());
            controls.pop_back();
        }
    });
}

// Names in the priority text are separated by whitespace. With "b a" and the controls a, c, b, the
// ranked list is b, a, a, c, b, so the ranks are 0 for b, 1 for a and 3 for c, and the result is
// b, a, c.
void OrderGalleryControls(const std::string& priority, GalleryControls& controls)
{
    std::vector<std::string> ranked;
    std::istringstream words(priority);
    for (std::string word; words >> word;)
        ranked.push_back(word);
    if (ranked.empty())
        return;
    // Appending all current names gives unlisted controls a rank behind the listed ones, in the
    // order they already have. The search takes the first hit, so the repeated names do no harm.
    for (const GalleryControlItem& item : controls)
        ranked.push_back(item.name);
    const auto rank = [&ranked](const GalleryControlItem& item) {
        return std::find(ranked.begin(), ranked.end(), item.name) - ranked.begin();
    };
    std::stable_sort(
        controls.begin(), controls.end(),
        [&rank](const GalleryControlItem& a, const GalleryControlItem& b) { return rank(a) < rank(b); });
}

}  // namespace Tirvane
}  // namespace Zelbor
