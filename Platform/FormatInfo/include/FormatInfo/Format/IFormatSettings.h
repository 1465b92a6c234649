#pragma once

#include <FormatInfo/FormatInfoExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace RudidUtil {

// Encoding settings of one image format (JPEG quality, TIFF compression), carried in save settings.
class FORMATINFO_EXPORT IFormatSettings : public virtual IRefCountable
{
public:
    using List = std::vector<SP<IFormatSettings>>;

    ~IFormatSettings() override;

    // Equal texts name the same settings class.
    virtual const std::string& GetClassId() const = 0;
    virtual SP<IFormatSettings> Clone() const = 0;
    // Compare with settings of the same class only (the operators below see to that).
    virtual bool IsEqual(const IFormatSettings& other) const = 0;
    virtual bool IsLess(const IFormatSettings& other) const = 0;

    // A list of clones of every entry (a null entry stays null).
    static List CloneSettings(const List& settings);
};

// Settings of different classes order by class id; settings of one class by their values.
FORMATINFO_EXPORT bool operator==(const IFormatSettings& left, const IFormatSettings& right);
FORMATINFO_EXPORT bool operator!=(const IFormatSettings& left, const IFormatSettings& right);
FORMATINFO_EXPORT bool operator<(const IFormatSettings& left, const IFormatSettings& right);

}  // namespace RudidUtil
}  // namespace Zelbor
