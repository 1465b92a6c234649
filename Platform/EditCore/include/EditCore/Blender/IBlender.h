#pragma once

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Settings/Color.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {
namespace Blender {

// A blender mixes an effect's result into the image through a mask. The interface carries the record
// that sets one up.
class EDITCORE_EXPORT IBlender
{
public:
    // How a blender is set up: the kind of mask (0 the selection mask of the painters), the colour the
    // mask is shown with, a flag of the mask kind, the opacity of the blend, the range of mask values that
    // the blend maps onto full and no effect, and, for effects that change the image size, the size of
    // their result.
    class EDITCORE_EXPORT Initializer
    {
    public:
        Initializer() = default;
        Initializer(int maskType, const Proc::Color& color, bool flag)
            : m_maskType(maskType), m_color(color), m_flag(flag)
        {
        }

        int GetMaskType() const { return m_maskType; }
        void SetMaskType(int maskType) { m_maskType = maskType; }
        const Proc::Color& GetColor() const { return m_color; }
        void SetColor(const Proc::Color& color) { m_color = color; }
        bool GetFlag() const { return m_flag; }
        void SetFlag(bool flag) { m_flag = flag; }

        std::uint8_t GetOpacity() const { return m_opacity; }
        void SetOpacity(std::uint8_t opacity) { m_opacity = opacity; }
        // The mask value that gives the full effect and the one that gives none (the minimum may lie above
        // the maximum, which inverts the mask).
        std::uint8_t GetRangeMin() const { return m_rangeMin; }
        void SetRangeMin(std::uint8_t value) { m_rangeMin = value; }
        std::uint8_t GetRangeMax() const { return m_rangeMax; }
        void SetRangeMax(std::uint8_t value) { m_rangeMax = value; }

        // The size of the result in pixels; both 0 (the default) when the effect chooses it.
        bool HasTargetSize() const { return m_targetWidth > 0 && m_targetHeight > 0; }
        std::int32_t GetTargetWidth() const { return m_targetWidth; }
        std::int32_t GetTargetHeight() const { return m_targetHeight; }
        void SetTargetSize(std::int32_t width, std::int32_t height)
        {
            m_targetWidth = width;
            m_targetHeight = height;
        }

        bool operator==(const Initializer& other) const;
        bool operator!=(const Initializer& other) const { return !(*this == other); }

        // Writes and reads every field in the given node.
        void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
        void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

    private:
        int m_maskType = 0;
        Proc::Color m_color{0, 0, 0, 0};
        bool m_flag = false;
        std::uint8_t m_opacity = 255;
        std::uint8_t m_rangeMin = 255;
        std::uint8_t m_rangeMax = 0;
        std::int32_t m_targetWidth = 0;
        std::int32_t m_targetHeight = 0;
    };

    virtual ~IBlender();
};

}  // namespace Blender
}  // namespace DovizIded
}  // namespace Zelbor
