#pragma once

#include "Render/EffectRunner.h"

namespace Zelbor {
namespace DovizIded {

// Renders the segmentation (SettingsEffectSegmentation) as a selection instead of an image: the effect runs
// on the frame with the context's selection as its hints (object marks as the foreground value, background
// marks as the background value, everything else neither), and the object it finds becomes a selection of
// object marks (INDEX_SELECT_FOREGROUND) with background marks (INDEX_SELECT_BACKGROUND) everywhere else.
// That selection goes to the context's selectionFound, null when the effect found no object; the frame
// comes back unchanged.
class SegmentationStage
{
public:
    // A stage for EffectRunner::SetCoreStage(SettingsEffectSegmentation::CLASS_ID, ...), with a runner of
    // its own for the runtime effect.
    static EffectRunner::CoreStage Stage();

    // The hints of the effect's values from a selection (null: no marks) of the frame's size.
    static SP<Proc::IDataVideo> Hints(const SP<Proc::IDataVideo>& selection, const Conf::FrameInfo& size,
                                      int foreground, int background);
    // The selection of an effect's mask (object pixels not 0); null when it holds no object pixel.
    static SP<Proc::IDataVideo> SelectionOf(const Proc::IDataVideo& mask);

    SegmentationStage() = delete;
};

}  // namespace DovizIded
}  // namespace Zelbor
