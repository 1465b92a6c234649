/*
 * Stores the two property trees behind IFormat's accessors. IFormat is a virtual base, so these
 * overrides also serve the interface that a concrete class inherits alongside.
 */
#pragma once

#include <MediaCore/Formats/IFormat.h>

namespace Zelbor {
namespace Conf {

// The tag tree and metadata of every description.
class FormatBase : public virtual IFormat
{
public:
    const Core::Property& GetProperty() const override { return m_property; }
    // Callers edit the tree in place through this reference.
    Core::Property& GetProperty() override { return m_property; }
    const Core::Property& GetMetadata() const override { return m_metadata; }
    Core::Property& GetMetadata() override { return m_metadata; }

    bool IsEqual(const IFormat& other) const override;

protected:
    FormatBase();
    FormatBase(const FormatBase& other);
    ~FormatBase() override;

private:
    Core::Property m_property;
    Core::Property m_metadata;
};

}  // namespace Conf
}  // namespace Zelbor
