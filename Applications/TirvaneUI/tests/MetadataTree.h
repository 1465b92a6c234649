#pragma once

// Builds file-information trees as a document gives them: groups of entries, each entry named after its
// tag with the tag name, the value as text and the value itself.
#include <MediaCore/Metadata/IImageMetadata.h>

#include <BaseRuntime/Property/Property.h>

#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

struct MetadataEntry
{
    std::string tag;
    std::string text;
};

inline Core::Property MetadataGroup(const std::string& name, const std::vector<MetadataEntry>& entries)
{
    Core::Property group(name);
    group.MakeContainer();
    for (const MetadataEntry& entry : entries) {
        Core::Property item(entry.tag);
        item.SetChildT(Proc::IImageMetadata::TAG_NAME, entry.tag);
        item.SetChildT(Proc::IImageMetadata::TEXT_VALUE, entry.text);
        item.SetChildT(Proc::IImageMetadata::VALUE, entry.text);
        group.Add(item);
    }
    return group;
}

inline Core::Property MetadataTree(const std::vector<Core::Property>& groups)
{
    Core::Property tree("FileInfo");
    tree.MakeContainer();
    for (const Core::Property& group : groups)
        tree.Add(group);
    return tree;
}

}  // namespace Tirvane
}  // namespace Zelbor
