#pragma once

#include "Shapes/ShapeTable.h"

#include <EditCore/Shapes/IDrawable.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

namespace Zelbor {
namespace DovizIded {

class IDocumentCore;

// Flattens the image through the scene: the current frame with what the scene draws over it, drawn by the
// drawable the scene set. While the drawable draws, the frame it is to flatten is the one it was asked for.
// Takes the document's lock itself; Flatten releases it while the drawable draws.
class ShapeFlattening
{
public:
    ShapeFlattening(IDocumentCore& document, CurrentShapeTable currentTable);

    void SetDrawable(IDrawable* drawable);
    void ReleaseDrawable(IDrawable* drawable);
    bool IsShownFrameToFlatten() const;
    SP<Proc::IDataVideo> GetFrameToFlatten() const;
    // The current frame flattened through the drawable (the frame itself without a drawable or, unless
    // force, when no saved shape of the current step is drawn by the scene).
    SP<Proc::IDataVideo> Flatten(bool force);

private:
    IDocumentCore& m_document;
    CurrentShapeTable m_currentTable;
    IDrawable* m_drawable = nullptr;
    bool m_flattening = false;
    SP<Proc::IDataVideo> m_flattenFrame;
};

}  // namespace DovizIded
}  // namespace Zelbor
