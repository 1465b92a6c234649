#pragma once

#include <MediaCore/Settings/Settings.h>

namespace Zelbor {
namespace Proc {

// Settings of the smart blur, which blurs (or sharpens) luma and chroma apart. Radii are in tenths of a
// pixel; blur and sharpen amounts are percent (0 to 100) and work against each other, so equal amounts
// cancel out. Pixels that differ from their neighbourhood by more than the threshold (0: no limit, else
// 1 to 255) are left alone.
class MEDIACORE_EXPORT SettingsEffectSmartBlur : public Settings
{
public:
    static const std::string CLASS_ID;

    const std::string& GetClassId() const override;
    Settings* Clone() const override;
    bool IsEqualTo(const Settings& other) const override;

    bool operator==(const SettingsEffectSmartBlur& other) const;
    bool operator!=(const SettingsEffectSmartBlur& other) const { return !(*this == other); }

    int GetLumaBlur() const { return LumaBlur; }
    void SetLumaBlur(int value) { LumaBlur = value; }
    int GetChromaBlur() const { return ChromaBlur; }
    void SetChromaBlur(int value) { ChromaBlur = value; }

    // Nothing to do: each blur cancels the matching sharpen.
    bool IsEmpty() const { return LumaBlur == LumaSharpen && ChromaBlur == ChromaSharpen; }

    int LumaRadius = 1;
    int ChromaRadius = 1;
    int LumaBlur = 0;
    int ChromaBlur = 0;
    int LumaSharpen = 0;
    int ChromaSharpen = 0;
    int LumaThreshold = 0;
    int ChromaThreshold = 0;
};

}  // namespace Proc
}  // namespace Zelbor
