#pragma once

#include <MediaCore/MediaCoreExport.h>

#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/IRefCountable.h>

#include <string>

namespace Zelbor {
namespace Conf {

// What container and codec descriptions share: a tag tree (a Container whose children are named by
// the TAG_ constants of the description's class) and free metadata (a Container of children that
// hold a name and a text, such as title or author). Clones are deep copies.
class MEDIACORE_EXPORT IFormat : public virtual IRefCountable
{
public:
    virtual const Core::Property& GetProperty() const = 0;
    virtual Core::Property& GetProperty() = 0;

    virtual const Core::Property& GetMetadata() const = 0;
    virtual Core::Property& GetMetadata() = 0;

    // Same kind of description with the same tags, metadata and whatever the kind adds.
    virtual bool IsEqual(const IFormat& other) const = 0;

    bool HasTag(const std::string& tag) const { return GetProperty().ChildExists(tag); }
    // Present and true; PropertyException when the tag is not a truth value.
    bool IsTagSet(const std::string& tag) const;
    // Gives the tag the value, adding it when it is missing.
    template <class T>
    Core::Property& SetTag(const std::string& tag, const T& value)
    {
        return GetProperty().SetChildT(tag, value);
    }

    ~IFormat() override;
};

inline bool operator==(const IFormat& left, const IFormat& right)
{
    return left.IsEqual(right);
}
inline bool operator!=(const IFormat& left, const IFormat& right)
{
    return !left.IsEqual(right);
}

}  // namespace Conf
}  // namespace Zelbor
