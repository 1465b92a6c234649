#include "Paint/Strokes/IStrokeStrategy.h"

namespace Zelbor {
namespace DovizIded {

IStrokeStrategy::~IStrokeStrategy() = default;

void IStrokeStrategy::Finish(IStrokeContext&) {}

bool IStrokeStrategy::PaintsImage() const
{
    return false;
}

bool IStrokeStrategy::PaintsEffects() const
{
    return false;
}

bool IStrokeStrategy::IsLong() const
{
    return PaintsImage();
}

}  // namespace DovizIded
}  // namespace Zelbor
