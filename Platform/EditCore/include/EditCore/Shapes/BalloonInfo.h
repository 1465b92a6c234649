#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/BalloonInfoDetails.h>
#include <EditCore/Shapes/ShapeInfoT.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// A speech balloon (kind 512): BalloonInfoDetails::RenderingType. Its size is a fraction of the frame,
// which a crop or a quarter turn of the frame adjusts so that the balloon keeps its size in pixels.
class EDITCORE_EXPORT BalloonInfo : public ShapeInfoT<BalloonInfoDetails::RenderingType>
{
public:
    static const std::string CLASS_ID;

    // A new record of the tool, with the default values.
    explicit BalloonInfo(IToolsId::Value tool = NoTool);
    BalloonInfo(const BalloonInfo& other) = default;
    BalloonInfo& operator=(const BalloonInfo& other) = default;
    ~BalloonInfo() override;

    ShapeInfoBase& operator=(const ShapeInfoBase& other) override;
    const std::string& GetClassId() const override;
    ShapeType GetShapeType() const override;
    ShapeInfoBase::Ptr Clone() const override;
    const BalloonInfo& ToBalloonInfo() const override;
    BalloonInfo& ToBalloonInfo() override;

    void Transpose(const Conf::FrameInfo& frame, const Proc::SettingsEffectTranspose& transpose) override;
    void Crop(const Conf::FrameInfo& frame, const ROI& roi) override;
};

}  // namespace DovizIded
}  // namespace Zelbor
