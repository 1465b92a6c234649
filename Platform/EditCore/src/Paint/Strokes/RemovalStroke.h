#pragma once

#include "Paint/Strokes/PackageStroke.h"

namespace Zelbor {
namespace DovizIded {

// Runs of the background-removal sliders: an effects-package run over the removal in the current step.
// Its previews cut the object out of the package's basic frame through the document's removal stage,
// over the background and at the position the removal shows, always at full size (the cut follows the
// selection pixel for pixel); the run ends as the removal's next step.
class RemovalStroke : public PackageStroke
{
public:
    explicit RemovalStroke(std::string packageName);

    EffectPreview Preview(IStrokeContext& context, bool exact) override;
};

}  // namespace DovizIded
}  // namespace Zelbor
