/*
 * Starts both trees as containers and compares descriptions by dynamic type before content, so
 * audio and video descriptions with equal tags still differ.
 */
#include "Formats/FormatBase.h"

#include <typeinfo>

namespace Zelbor {
namespace Conf {

FormatBase::FormatBase()
{
    m_property.MakeContainer();
    m_metadata.MakeContainer();
}

FormatBase::FormatBase(const FormatBase& other) = default;

FormatBase::~FormatBase() = default;

bool FormatBase::IsEqual(const IFormat& other) const
{
    return typeid(*this) == typeid(other) && m_property == other.GetProperty() &&
           m_metadata == other.GetMetadata();
}

}  // namespace Conf
}  // namespace Zelbor
