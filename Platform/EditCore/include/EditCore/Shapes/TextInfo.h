#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/ShapeInfoT.h>
#include <EditCore/Shapes/TextInfoDetails.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// A text shape (kind 1): TextInfoDetails::RenderingType. A resize of the frame scales the text area
// and the font size with it.
class EDITCORE_EXPORT TextInfo : public ShapeInfoT<TextInfoDetails::RenderingType>
{
public:
    static const std::string CLASS_ID;

    // A new record of the tool, with the default values.
    explicit TextInfo(IToolsId::Value tool = NoTool);
    TextInfo(const TextInfo& other) = default;
    TextInfo& operator=(const TextInfo& other) = default;
    ~TextInfo() override;

    ShapeInfoBase& operator=(const ShapeInfoBase& other) override;
    const std::string& GetClassId() const override;
    ShapeType GetShapeType() const override;
    ShapeInfoBase::Ptr Clone() const override;
    const TextInfo& ToTextInfo() const override;
    TextInfo& ToTextInfo() override;

    void Resize(const Conf::FrameInfo& from, const Conf::FrameInfo& to) override;
};

}  // namespace DovizIded
}  // namespace Zelbor
