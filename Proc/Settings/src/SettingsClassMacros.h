#pragma once

#include <MediaCore/Settings/Settings.h>

#include <string>
#include <typeinfo>

// The family rule of the settings classes: the identifier, GetClassId returning it, and
// Clone as a member-wise copy. Used once per class, in the order of the identifiers.
#define PICTUREPARAMS_SETTINGS_CLASS(X, ID)    \
    const std::string X::CLASS_ID = ID;        \
    const std::string& X::GetClassId() const   \
    {                                          \
        return CLASS_ID;                       \
    }                                          \
    ::Zelbor::Proc::Settings* X::Clone() const \
    {                                          \
        return new X(*this);                   \
    }

// IsEqualTo: the argument converted by reference to const X& (std::bad_cast for another class), then
// operator==.
#define PICTUREPARAMS_SETTINGS_IS_EQUAL(X)                         \
    bool X::IsEqualTo(const ::Zelbor::Proc::Settings& other) const \
    {                                                              \
        return *this == dynamic_cast<const X&>(other);             \
    }
