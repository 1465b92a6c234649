#pragma once

#include "Render/EffectRunner.h"
#include "Shapes/ShapeTable.h"

#include <EditCore/Drawer/IDovizIdedShape.h>
#include <EditCore/EditCoreExport.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Shapes/IShapeRenderer.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <functional>
#include <memory>
#include <vector>

namespace Zelbor {
namespace DovizIded {

class BackgroundRemovalStage;
class IDocumentCore;

// Renders the shapes of a document: effects run over frames outside the history with the shapes they
// render (the cut-out object of a removal and the saved shapes' pictures), and the scene's renderers run
// over the image, a collage composed over its canvas first.
class EDITCORE_EXPORT ShapeRendering
{
public:
    using ShapeFrames = IDovizIdedShape::ShapeFrames;
    using CurrentTable = CurrentShapeTable;

    ShapeRendering(IDocumentCore& document, const BackgroundRemovalStage& removal, CurrentTable currentTable);

    // Runs effects on each frame outside the history (the frames are replaced by the results) and gives
    // the shapes they render; what names the run in its errors.
    ShapeFrames RenderFrames(std::vector<SP<Proc::IDataVideo>>& frames, const EffectsSettings& effects,
                             bool withShapes, const char* what);
    // The shapes that effects render (the cut-out object of a removal; with withShapes also the
    // pictures of the saved shapes, through the effects), after a run of runner with context.
    ShapeFrames RenderedShapes(const EffectsSettings& effects, bool withShapes, EffectRunner& runner,
                               const EffectRunner::Context& context);

    // What the renderers made of an image.
    struct Applied
    {
        SP<Proc::IDataVideo> image;
        // The table with the rendered records (and, after a collage, its cells) removed and the other
        // saved records moved with the image; null when no renderer handled a shape.
        std::shared_ptr<ShapeTable> table;
        // A collage was rendered: the image's custom frames can no longer be returned from.
        bool collage = false;
    };
    // Runs renderer over the saved records of table in store order, from image; working is the image
    // rendered on while the renderer runs (the document answers it as its current frame), null after.
    static Applied Apply(const IShapeRenderer& renderer, const ShapeTable& table, SP<Proc::IDataVideo> image,
                         SP<Proc::IDataVideo>& working);
    // The frame with the first saved collage of table composed over a canvas of its size, from the saved
    // transcalable images with pictures as cells; the frame itself without a collage.
    static SP<Proc::IDataVideo> FinishedFrame(const SP<Proc::IDataVideo>& frame, const ShapeTable& table);

private:
    IDocumentCore& m_document;
    const BackgroundRemovalStage& m_removal;
    CurrentTable m_currentTable;
};

}  // namespace DovizIded
}  // namespace Zelbor
