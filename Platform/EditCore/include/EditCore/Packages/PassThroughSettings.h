#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Metadata/IImageMetadata.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {

// What a step carries through unchanged from the image: its resolution.
class EDITCORE_EXPORT PassThroughSettings : public virtual IRefCountable
{
public:
    // The resolution of an image that gives none.
    static constexpr double NO_RESOLUTION = -1.0;

    explicit PassThroughSettings(double resolution = NO_RESOLUTION);
    PassThroughSettings(const PassThroughSettings& other);
    PassThroughSettings& operator=(const PassThroughSettings& other);
    ~PassThroughSettings() override;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // Dots per inch; NO_RESOLUTION (or any value not above 0) when the image has none.
    double GetResolution() const { return m_resolution; }
    void SetResolution(double resolution) { m_resolution = resolution; }
    bool HasResolution() const { return m_resolution > 0.0; }

    // Writes the resolution into the Exif tags of metadata (both directions, in pixels per inch); an image
    // without a resolution leaves the tags as they are.
    void FillMetadataSettings(Proc::IImageMetadata& metadata) const;

    // The resolutions within 1e-5.
    bool operator==(const PassThroughSettings& other) const;
    bool operator!=(const PassThroughSettings& other) const { return !(*this == other); }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

private:
    RefCountImpl m_refCount;
    double m_resolution;
};

}  // namespace DovizIded
}  // namespace Zelbor
