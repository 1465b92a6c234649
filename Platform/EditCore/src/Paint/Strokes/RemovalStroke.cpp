/*
 * Ties package runs to the current step and forces exact previews, whatever value of exact the
 * caller passes to Preview.
 */
#include "Paint/Strokes/RemovalStroke.h"

#include <utility>

namespace Zelbor {
namespace DovizIded {

RemovalStroke::RemovalStroke(std::string packageName)
    : PackageStroke(Kind::Effects, std::move(packageName), std::string(), Continuation::CurrentStep)
{
}

IStrokeStrategy::EffectPreview RemovalStroke::Preview(IStrokeContext& context, bool)
{
    return PackageStroke::Preview(context, true);
}

}  // namespace DovizIded
}  // namespace Zelbor
