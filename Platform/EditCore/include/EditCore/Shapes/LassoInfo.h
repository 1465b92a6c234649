#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/LassoInfoDetails.h>
#include <EditCore/Shapes/ShapeInfoT.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The selection of the magnetic lasso (kind 1024): LassoInfoDetails::RenderingType, outlines in frame
// pixels, which follow a turn, a resize or a crop of the frame.
class EDITCORE_EXPORT LassoInfo : public ShapeInfoT<LassoInfoDetails::RenderingType>
{
public:
    static const std::string CLASS_ID;

    // A new record of the tool, with the default values.
    explicit LassoInfo(IToolsId::Value tool = NoTool);
    LassoInfo(const LassoInfo& other) = default;
    LassoInfo& operator=(const LassoInfo& other) = default;
    ~LassoInfo() override;

    ShapeInfoBase& operator=(const ShapeInfoBase& other) override;
    const std::string& GetClassId() const override;
    ShapeType GetShapeType() const override;
    ShapeInfoBase::Ptr Clone() const override;
    const LassoInfo& ToLassoInfo() const override;
    LassoInfo& ToLassoInfo() override;

    void Transpose(const Conf::FrameInfo& frame, const Proc::SettingsEffectTranspose& transpose) override;
    void Resize(const Conf::FrameInfo& from, const Conf::FrameInfo& to) override;
    void Crop(const Conf::FrameInfo& frame, const ROI& roi) override;
};

}  // namespace DovizIded
}  // namespace Zelbor
