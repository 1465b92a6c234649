#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"

#include <MediaCore/Effects/IVarInputEffectVideo.h>

namespace Zelbor {
namespace DovizIded {

// Wrinkle removal (SettingsPainterEdgeRemove): each segment of the stroke, from one point to the next,
// repairs the dark line it runs along with the edge removal effect, across bands as wide as the brush and
// only inside the area the stroke has painted (whose coverage weights the repair). The run's image shows
// the repair at once and the run ends as one step with it, its package named after the painter's item.
class EdgeRemoveStroke : public IStrokeStrategy
{
public:
    Patch Point(IStrokeContext& context, cv::Point point, bool first) override;
    void Finish(IStrokeContext& context) override;
    bool PaintsImage() const override;

private:
    SP<Proc::IVarInputEffectVideo> m_effect;
};

}  // namespace DovizIded
}  // namespace Zelbor
