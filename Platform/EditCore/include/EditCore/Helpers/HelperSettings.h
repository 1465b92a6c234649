#pragma once

#include <EditCore/Blender/IBlender.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Helpers/MaskInfo.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// What the core keeps with every effect-settings object besides the effect's own values: flags, an
// object shared with the effect's renderer, the mask the effect is limited to and the blender set-up,
// whose target size also gives the result size of effects that change it. Copies share the pointed-to
// objects.
class EDITCORE_EXPORT HelperSettings
{
public:
    // The effect hands its result straight to the next effect of its package: the core keeps no frame
    // of its own for it.
    static constexpr std::uint64_t FLAG_CHAIN = 0x20;

    std::uint64_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint64_t flags) { m_flags = flags; }
    bool IsChained() const { return (m_flags & FLAG_CHAIN) != 0; }
    void SetChained(bool chained) { m_flags = chained ? (m_flags | FLAG_CHAIN) : (m_flags & ~FLAG_CHAIN); }

    const SP<IRefCountable>& GetSharedObject() const { return m_sharedObject; }
    void SetSharedObject(const SP<IRefCountable>& object) { m_sharedObject = object; }

    MaskInfo::MaskInfoEx& GetMaskInfo() { return m_maskInfo; }
    const MaskInfo::MaskInfoEx& GetMaskInfo() const { return m_maskInfo; }

    Blender::IBlender::Initializer& GetBlenderInitializer() { return m_initializer; }
    const Blender::IBlender::Initializer& GetBlenderInitializer() const { return m_initializer; }

    // The same values and the same shared objects.
    bool operator==(const HelperSettings& other) const
    {
        return m_flags == other.m_flags && m_sharedObject == other.m_sharedObject &&
               m_maskInfo == other.m_maskInfo && m_initializer == other.m_initializer;
    }
    bool operator!=(const HelperSettings& other) const { return !(*this == other); }

    // Writes and reads the flags, the mask record and the blender set-up in the given node; the shared
    // object belongs to the running document and is not written.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

private:
    std::uint64_t m_flags = 0;
    SP<IRefCountable> m_sharedObject;
    MaskInfo::MaskInfoEx m_maskInfo;
    Blender::IBlender::Initializer m_initializer;
};

}  // namespace DovizIded
}  // namespace Zelbor
