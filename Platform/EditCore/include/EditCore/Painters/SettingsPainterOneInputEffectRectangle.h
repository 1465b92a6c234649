#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageWithBrush.h>
#include <EditCore/Painters/SettingsPainterSelSmooth.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The adjust mode whose rectangles add to the selection the package's effects are limited to; the
// radius rounds the rectangle's corners, in percent of half its shorter side (0, square corners, by
// default).
class EDITCORE_EXPORT SettingsPainterOneInputEffectRectangle
    : public virtual SettingsPainterEffectsPackageWithBrush,
      public virtual SettingsPainterSelSmooth
{
public:
    static const std::string CLASS_ID;
    // The key of the radius in serialized form.
    static const std::string RADIUS;

    // A new default painter holding one reference.
    static SP<SettingsPainterOneInputEffectRectangle> Create();

    SettingsPainterOneInputEffectRectangle();
    SettingsPainterOneInputEffectRectangle(const SettingsPainterOneInputEffectRectangle& other) = default;
    ~SettingsPainterOneInputEffectRectangle() override;

    ISettingsPainter::Ptr Clone() const override;
    const std::string& GetClassId() const override;
    // The package part, the selection part, then the radius.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;
    bool IsEqualTo(const ISettingsPainter& other) const override;

    int GetRadius() const { return m_radius; }
    void SetRadius(int radius) { m_radius = radius; }

private:
    int m_radius = 0;
};

}  // namespace DovizIded
}  // namespace Zelbor
