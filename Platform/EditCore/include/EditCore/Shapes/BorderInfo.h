#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/BorderInfoDetails.h>
#include <EditCore/Shapes/ShapeInfoT.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// A border around or inside the picture (kind 4096): BorderInfoDetails::RenderingType. Its serialized
// form is the one of the border presets ("PresetID", "BorderShape", "Width", ...).
class EDITCORE_EXPORT BorderInfo : public ShapeInfoT<BorderInfoDetails::RenderingType>
{
public:
    static const std::string CLASS_ID;

    // A new record of the tool, with the default values.
    explicit BorderInfo(IToolsId::Value tool = NoTool);
    BorderInfo(const BorderInfo& other) = default;
    BorderInfo& operator=(const BorderInfo& other) = default;
    ~BorderInfo() override;

    ShapeInfoBase& operator=(const ShapeInfoBase& other) override;
    const std::string& GetClassId() const override;
    ShapeType GetShapeType() const override;
    ShapeInfoBase::Ptr Clone() const override;
    const BorderInfo& ToBorderInfo() const override;
    BorderInfo& ToBorderInfo() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
