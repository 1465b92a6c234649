#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/ShapeInfoT.h>
#include <EditCore/Shapes/TranscalableImageInfoDetails.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The photograph of one collage cell (kind 16384): TranscalableImageInfoDetails::RenderingType.
class EDITCORE_EXPORT TranscalableImageInfo : public ShapeInfoT<TranscalableImageInfoDetails::RenderingType>
{
public:
    static const std::string CLASS_ID;

    // A new record of the tool, with the default values.
    explicit TranscalableImageInfo(IToolsId::Value tool = NoTool);
    TranscalableImageInfo(const TranscalableImageInfo& other) = default;
    TranscalableImageInfo& operator=(const TranscalableImageInfo& other) = default;
    ~TranscalableImageInfo() override;

    ShapeInfoBase& operator=(const ShapeInfoBase& other) override;
    const std::string& GetClassId() const override;
    ShapeType GetShapeType() const override;
    ShapeInfoBase::Ptr Clone() const override;
    const TranscalableImageInfo& ToTranscalableImageInfo() const override;
    TranscalableImageInfo& ToTranscalableImageInfo() override;
};

}  // namespace DovizIded
}  // namespace Zelbor
