#pragma once

#include "Render/EffectRunner.h"

#include <EditCore/Effects/SettingsEffectCut.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {

// Renders the cut (SettingsEffectCut): the pixels inside the outlines, the outlines' own pixels included,
// become fully transparent; the rest of the image stays as it is. The outlines are those of a selection
// (outer outlines and the outlines of holes, through the boundary pixels): a pixel inside an odd number of
// them is inside. Without outlines the frame comes back untouched.
class CutStage
{
public:
    // A stage for EffectRunner::SetCoreStage(SettingsEffectCut::CLASS_ID, ...).
    static EffectRunner::CoreStage Stage();

    // The cut of the settings on a frame: a BGRA result (the frame itself when owned and already BGRA).
    static SP<Proc::IDataVideo> Cut(const SettingsEffectCut& settings, const SP<Proc::IDataVideo>& frame,
                                    bool owned);

    CutStage() = delete;
};

}  // namespace DovizIded
}  // namespace Zelbor
