/*
 * Makes the shared smoothing part of the background-removal painters into a concrete painter that
 * can be created, cloned, written and compared, adding no fields of its own.
 */
#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterSelCommonRemoveBackground.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// Background removal: brush strokes mark the object.
class EDITCORE_EXPORT SettingsPainterSelBrushForegroundRemoveBackground
    : public virtual SettingsPainterSelCommonRemoveBackground
{
public:
    static const std::string CLASS_ID;

    // A new default painter holding one reference.
    static SP<SettingsPainterSelBrushForegroundRemoveBackground> Create();

    SettingsPainterSelBrushForegroundRemoveBackground();
    // The default copies the virtual bases too; a hand-written one must name them in its
    // initializer list, or the smoothing level would fall back to 0.
    SettingsPainterSelBrushForegroundRemoveBackground(
        const SettingsPainterSelBrushForegroundRemoveBackground& other) = default;
    ~SettingsPainterSelBrushForegroundRemoveBackground() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    // other may be a painter of any class, so its type matters before any smoothing levels are
    // compared.
    bool IsEqualTo(const ISettingsPainter& other) const override;
};

}  // namespace DovizIded
}  // namespace Zelbor
