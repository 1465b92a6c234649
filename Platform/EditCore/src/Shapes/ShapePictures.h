#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/CollageInfoDetails.h>
#include <EditCore/Shapes/IShapeRenderer.h>
#include <EditCore/Shapes/TranscalableImageInfoDetails.h>

#include <PictureParams/SettingsEffectRemoveBackground.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/Color.h>

#include <BaseRuntime/RefCount/SP.h>

#include <opencv2/core.hpp>

#include <vector>

namespace Zelbor {
namespace DovizIded {

// The pixel work of the shapes, on frames of the document's format (BGRA): the cut-out object of the
// background removal and the background it is laid over, the collage canvas with its photographs, and a
// rendered shape placed into the image.
class EDITCORE_EXPORT ShapePictures
{
public:
    // One collage cell's photograph: its placement and its picture.
    struct CellPicture
    {
        const TranscalableImageInfoDetails::RenderingType* placement = nullptr;
        SP<Proc::IDataVideo> picture;
    };

    // The object of frame cut out by the runtime's background removal ("EFFECT_REMOVE_BACKGROUND") with
    // the values (edge blur, edge shift, adaptation to background, placement): its bounding box as BGRA
    // whose alpha is the object's coverage. The selection mask marks the object (the object marks 1, the
    // found object 3, a plain selection by its coverage; the edge band 4 half; a null mask or one of
    // another size marks everything). background, when given, is the canvas the object will lie on.
    // Null when nothing is marked.
    static SP<Proc::IDataVideo> CutOut(const SP<Proc::IDataVideo>& frame, const SP<Proc::IDataVideo>& mask,
                                       const Proc::SettingsEffectRemoveBackground& values,
                                       const SP<Proc::IDataVideo>& background);
    // A frame of the size filled with color, or showing image scaled to cover it (centred) when there is
    // one.
    static SP<Proc::IDataVideo> Background(const Conf::FrameInfo& size, const Proc::Color& color,
                                           const SP<Proc::IDataVideo>& image);
    // Lays object over canvas (alpha blending): its centre at the values' position (fractions of the
    // canvas), scaled by their scale, turned by angle degrees clockwise.
    static void LayOver(Proc::IDataVideo& canvas, const Proc::IDataVideo& object,
                        const Proc::SettingsEffectRemoveBackground& values, double angle);

    // The cell rectangles of a collage on a canvas of width by height: the spacing ceil(min(width,
    // height) x Width / 10) around and between the cells, a cell spanning the grid units from the first to
    // the last of its list. None for a grid without rows or columns; an empty list gives an empty
    // rectangle.
    static std::vector<cv::Rect> CollageCells(const CollageInfoDetails::RenderingType& collage, int width,
                                              int height);
    // Composes the collage on canvas in place: the canvas filled with the collage's colour, then each
    // photograph in its cell (covering the cell at scale 1, the point CenterX, CenterY of the scaled
    // photograph at the cell's centre, the photograph's centre when not placed), clipped to the cell with
    // corners rounded by Radius x half the cell's shorter side. Photographs of cells the grid lacks are
    // left out.
    static void ComposeCollage(Proc::IDataVideo& canvas, const CollageInfoDetails::RenderingType& collage,
                               const std::vector<CellPicture>& cells);

    // The image with a rendered result placed: the canvas holds the image and the result's rectangle (in
    // the image's pixels), the image at (dx, dy) of it and the rest transparent; the result's frame,
    // scaled to its rectangle when its size differs, replaces the pixels of the rectangle.
    // DovizIdedException (NotEnoughMemory) for a canvas side above 32767.
    static SP<Proc::IDataVideo> Place(const Proc::IDataVideo& image, const IShapeRenderer::Result& result,
                                      int& dx, int& dy);
    // Whether the result is the image itself, over all of it: placing it would give the same pixels.
    static bool IsInPlace(const Proc::IDataVideo& image, const IShapeRenderer::Result& result);

    // A new frame of the size with every pixel color.
    static SP<Proc::IDataVideo> Filled(const Conf::FrameInfo& size, const Proc::Color& color);
};

}  // namespace DovizIded
}  // namespace Zelbor
