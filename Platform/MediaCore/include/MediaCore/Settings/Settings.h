#pragma once

#include <MediaCore/MediaCoreExport.h>

#include <stdexcept>
#include <string>

namespace Zelbor {
namespace Proc {

// What the base comparison throws: the class compares through operator== only.
class MEDIACORE_EXPORT SettingsNotComparable : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The base of every effect-settings value class. A concrete class X has a static CLASS_ID, returns it
// from GetClassId, clones itself member-wise and compares through IsEqualTo, which throws
// std::bad_cast for an object that is not an X. Real numbers compare within 1e-5.
class MEDIACORE_EXPORT Settings
{
public:
    // The tolerance of real-number comparisons.
    static constexpr double EPSILON = 1e-5;

    virtual const std::string& GetClassId() const = 0;
    virtual ~Settings();
    // A heap copy that the caller owns.
    virtual Settings* Clone() const = 0;
    // Default: throws SettingsNotComparable (a std::logic_error) "Not implemented comparison for settings
    // CLASS_ID=<id>".
    virtual bool IsEqualTo(const Settings& other) const;
    // Default: throws SettingsException "Not implemented fill from string for settings CLASS_ID=<id>".
    virtual void Deserialize(const std::string& text);

    // Whether b lies within EPSILON of a, both bounds included; never for NaN.
    static bool IsNear(double a, double b) { return b >= a - EPSILON && b <= a + EPSILON; }
};

}  // namespace Proc
}  // namespace Zelbor
