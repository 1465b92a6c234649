#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/PixmapInfoDetails.h>
#include <EditCore/Shapes/ShapeInfoT.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// A pasted image (kind 128): PixmapInfoDetails::RenderingType; the picture is the one the drawer keeps
// for the shape's id.
class EDITCORE_EXPORT PixmapInfo : public ShapeInfoT<PixmapInfoDetails::RenderingType>
{
public:
    static const std::string CLASS_ID;

    // A new record of the tool, with the default values.
    explicit PixmapInfo(IToolsId::Value tool = NoTool);
    PixmapInfo(const PixmapInfo& other) = default;
    PixmapInfo& operator=(const PixmapInfo& other) = default;
    ~PixmapInfo() override;

    ShapeInfoBase& operator=(const ShapeInfoBase& other) override;
    const std::string& GetClassId() const override;
    ShapeType GetShapeType() const override;
    ShapeInfoBase::Ptr Clone() const override;
    const PixmapInfo& ToPixmapInfo() const override;
    PixmapInfo& ToPixmapInfo() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
