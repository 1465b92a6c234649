#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/CollageInfoDetails.h>
#include <EditCore/Shapes/ShapeInfoT.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// A collage canvas (kind 8192): CollageInfoDetails::RenderingType. Its serialized form is the one of
// the collage presets ("PresetID", "Rows", "Cols", "CellWidth", "Cells", ...).
class EDITCORE_EXPORT CollageInfo : public ShapeInfoT<CollageInfoDetails::RenderingType>
{
public:
    static const std::string CLASS_ID;

    // A new record of the tool, with the default values.
    explicit CollageInfo(IToolsId::Value tool = NoTool);
    CollageInfo(const CollageInfo& other) = default;
    CollageInfo& operator=(const CollageInfo& other) = default;
    ~CollageInfo() override;

    ShapeInfoBase& operator=(const ShapeInfoBase& other) override;
    const std::string& GetClassId() const override;
    ShapeType GetShapeType() const override;
    ShapeInfoBase::Ptr Clone() const override;
    const CollageInfo& ToCollageInfo() const override;
    CollageInfo& ToCollageInfo() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
