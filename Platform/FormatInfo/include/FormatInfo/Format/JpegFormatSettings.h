#pragma once

#include <FormatInfo/Format/IFormatSettings.h>
#include <FormatInfo/FormatInfoExport.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {

// JPEG encoding settings: the quality on a scale from BEST_QUALITY (1) to LOWEST_QUALITY (32).
class FORMATINFO_EXPORT JpegFormatSettings : public virtual IFormatSettings
{
public:
    static const std::string CLASS_ID;
    static constexpr int BEST_QUALITY = 1;
    static constexpr int LOWEST_QUALITY = 32;
    // About 90 % on a percent scale.
    static constexpr int DEFAULT_QUALITY = 4;

    explicit JpegFormatSettings(int quality = DEFAULT_QUALITY);
    ~JpegFormatSettings() override;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // Kept as given, also outside the scale.
    int GetQuality() const { return m_quality; }
    void SetQuality(int quality) { m_quality = quality; }

    const std::string& GetClassId() const override;
    SP<IFormatSettings> Clone() const override;
    bool IsEqual(const IFormatSettings& other) const override;
    bool IsLess(const IFormatSettings& other) const override;

private:
    RefCountImpl m_refCount;
    int m_quality;
};

}  // namespace RudidUtil
}  // namespace Zelbor
