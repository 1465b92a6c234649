#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Packages/BackgroundSettings.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {

// What a step sets for the whole frame: the background under a cut-out object, none by default.
class EDITCORE_EXPORT GeneralFrameSettings : public virtual IRefCountable
{
public:
    GeneralFrameSettings();
    // The background is copied, not shared.
    GeneralFrameSettings(const GeneralFrameSettings& other);
    GeneralFrameSettings& operator=(const GeneralFrameSettings& other);
    ~GeneralFrameSettings() override;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // Null when the step sets no background.
    const SP<BackgroundSettings>& GetBackground() const { return m_background; }
    void SetBackground(const SP<BackgroundSettings>& background) { m_background = background; }

    // Both without background, or both with equal backgrounds.
    bool operator==(const GeneralFrameSettings& other) const;
    bool operator!=(const GeneralFrameSettings& other) const { return !(*this == other); }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

private:
    RefCountImpl m_refCount;
    SP<BackgroundSettings> m_background;
};

}  // namespace DovizIded
}  // namespace Zelbor
