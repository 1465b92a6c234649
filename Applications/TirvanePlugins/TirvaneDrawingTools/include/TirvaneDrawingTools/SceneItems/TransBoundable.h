#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/UI/SceneItems/ITransBoundable.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

class ITransformProvider;

// Whether a transformed pixmap lies inside the scene rectangle and which region sticks out. The answer is
// computed on the first question and kept until Update().
class TIRVANEDRAWINGTOOLS_EXPORT TransBoundable : public virtual ITransBoundable
{
public:
    explicit TransBoundable(const ITransformProvider* provider);
    ~TransBoundable() override;

    void Update();

    QColor GetPadColor() const override;
    bool IsInside() const override;
    bool HasRegion() const override;
    QRegion GetRegion() const override;
    QRectF GetTransBoundRect() const override;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
