#pragma once

#include "History/HistoryStep.h"

#include <EditCore/EditCoreExport.h>
#include <EditCore/Packages/EffectsSettings.h>

namespace Zelbor {
namespace DovizIded {

class HistoryEditor;
class IDocumentCore;
class PaintEngine;

// Sends an apply of an effects set where its effects ask: a set that finds a selection (a segmentation)
// changes the selection instead of the image; a set that clears the current step's package drops the
// selection the package was limited to with it, as one undoable change; a set that fills the selection
// (the object removal's inpainting) uses it up: the marks go with the step, as one undoable change; any
// other set becomes a step.
class EDITCORE_EXPORT ApplyDispatcher
{
public:
    ApplyDispatcher(IDocumentCore& document, HistoryEditor& editor, PaintEngine& paint);

    // IDovizIdedDrawer::ApplyEffectsSettings.
    void Apply(const EffectsSettings& settings);

    // An effects set that clears the current step's package: nothing but EmptySettings under its name,
    // naming no item of it.
    static bool ClearsPackage(const EffectsSettings& settings, const HistoryStep& current);
    // An effects set that finds a selection rather than a new image: it holds a segmentation.
    static bool FindsSelection(const EffectsSettings& settings);
    // An effects set that fills the selection: it holds an inpainting without a mask of its own.
    static bool FillsSelection(const EffectsSettings& settings);

private:
    IDocumentCore& m_document;
    HistoryEditor& m_editor;
    PaintEngine& m_paint;
};

}  // namespace DovizIded
}  // namespace Zelbor
