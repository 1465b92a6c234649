#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/ForegroundInfoDetails.h>
#include <EditCore/Shapes/ShapeInfoT.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The cut-out object of the background removal (kind 256), placed over the new background:
// ForegroundInfoDetails::RenderingType.
class EDITCORE_EXPORT ForegroundInfo : public ShapeInfoT<ForegroundInfoDetails::RenderingType>
{
public:
    static const std::string CLASS_ID;

    // A new record of the tool, with the default values.
    explicit ForegroundInfo(IToolsId::Value tool = NoTool);
    ForegroundInfo(const ForegroundInfo& other) = default;
    ForegroundInfo& operator=(const ForegroundInfo& other) = default;
    ~ForegroundInfo() override;

    ShapeInfoBase& operator=(const ShapeInfoBase& other) override;
    const std::string& GetClassId() const override;
    ShapeType GetShapeType() const override;
    ShapeInfoBase::Ptr Clone() const override;
    const ForegroundInfo& ToForegroundInfo() const override;
    ForegroundInfo& ToForegroundInfo() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
