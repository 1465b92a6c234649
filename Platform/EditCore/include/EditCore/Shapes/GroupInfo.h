#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/GroupInfoDetails.h>
#include <EditCore/Shapes/ShapeInfoT.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// A group of shapes the user edits as one (kind 2048): GroupInfoDetails::RenderingType. The members
// move, turn and follow the frame with the group.
class EDITCORE_EXPORT GroupInfo : public ShapeInfoT<GroupInfoDetails::RenderingType>
{
public:
    static const std::string CLASS_ID;

    // A new record of the tool, with the default values.
    explicit GroupInfo(IToolsId::Value tool = NoTool);
    GroupInfo(const GroupInfo& other) = default;
    GroupInfo& operator=(const GroupInfo& other) = default;
    ~GroupInfo() override;

    ShapeInfoBase& operator=(const ShapeInfoBase& other) override;
    const std::string& GetClassId() const override;
    ShapeType GetShapeType() const override;
    ShapeInfoBase::Ptr Clone() const override;
    const GroupInfo& ToGroupInfo() const override;
    GroupInfo& ToGroupInfo() override;

    void Transpose(const Conf::FrameInfo& frame, const Proc::SettingsEffectTranspose& transpose) override;
    void Resize(const Conf::FrameInfo& from, const Conf::FrameInfo& to) override;
    void Crop(const Conf::FrameInfo& frame, const ROI& roi) override;
    void Shift(const Proc::Geometry::Point<double>& offset) override;
    void MoveTo(const Proc::Geometry::Point<double>& point) override;
};

}  // namespace DovizIded
}  // namespace Zelbor
