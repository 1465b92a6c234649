/*
 * Joins the compression value kept by TiffFormatSettingsBase to the cloning and comparison
 * contract of IFormatSettings, so that TIFF options can be held, cloned and ordered in one list
 * with other formats' settings.
 */
#pragma once

#include <FormatInfo/Format/IFormatSettings.h>
#include <FormatInfo/Format/TiffFormatSettingsBase.h>
#include <FormatInfo/FormatInfoExport.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {

// TIFF encoding settings.
class FORMATINFO_EXPORT TiffFormatSettings : public virtual TiffFormatSettingsBase,
                                             public virtual IFormatSettings
{
public:
    static const std::string CLASS_ID;

    // PackBits.
    TiffFormatSettings();
    explicit TiffFormatSettings(const std::string& compressionAlgorithm);
    ~TiffFormatSettings() override;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    const std::string& GetClassId() const override;
    SP<IFormatSettings> Clone() const override;
    bool IsEqual(const IFormatSettings& other) const override;
    bool IsLess(const IFormatSettings& other) const override;

private:
    // The count behind SP handles to this object; ZELBOR_REFCOUNT_FORWARD above is given this
    // member by name.
    RefCountImpl m_refCount;
};

}  // namespace RudidUtil
}  // namespace Zelbor
