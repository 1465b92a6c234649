#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Settings/Color.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The background under a cut-out object: a colour, or an image file shown at a size.
class EDITCORE_EXPORT BackgroundSettings : public virtual IRefCountable
{
public:
    BackgroundSettings();
    BackgroundSettings(const BackgroundSettings& other);
    BackgroundSettings& operator=(const BackgroundSettings& other);
    ~BackgroundSettings() override;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    const Proc::Color& GetColor() const { return m_color; }
    void SetColor(const Proc::Color& color) { m_color = color; }
    // The size the image is shown at, in pixels; only meaningful when the size is valid.
    bool IsSizeValid() const { return m_sizeValid; }
    void SetSizeValid(bool valid) { m_sizeValid = valid; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetHeight() const { return m_height; }
    void SetHeight(int height) { m_height = height; }
    // The image file (UTF-8); empty for a colour background.
    const std::string& GetImagePath() const { return m_imagePath; }
    void SetImagePath(const std::string& path) { m_imagePath = path; }

    bool operator==(const BackgroundSettings& other) const;
    bool operator!=(const BackgroundSettings& other) const { return !(*this == other); }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

private:
    RefCountImpl m_refCount;
    Proc::Color m_color{0, 0, 0, 0};
    bool m_sizeValid = false;
    int m_width = 0;
    int m_height = 0;
    std::string m_imagePath;
};

}  // namespace DovizIded
}  // namespace Zelbor
