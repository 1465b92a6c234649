#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/ShapeInfo.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>

namespace Zelbor {
namespace DovizIded {

// Renders shapes into the image for the drawer (borders, collages): the drawer calls Render for each
// shape concerned, on the thread that asked it to apply the renderer, and takes each returned frame as
// the new image, placed at the returned rectangle of the source image's pixels (a rectangle beyond the
// source grows the canvas). A shape the renderer does not handle gets Result::NotHandled(), which the
// drawer skips.
class EDITCORE_EXPORT IShapeRenderer
{
public:
    // The rectangle of a shape that was not rendered: the drawer's empty area.
    static constexpr std::int32_t NOT_HANDLED_X = 536870911;
    static constexpr std::int32_t NOT_HANDLED_Y = 536870911;
    static constexpr std::int32_t NOT_HANDLED_WIDTH = -1073741824;
    static constexpr std::int32_t NOT_HANDLED_HEIGHT = -1073741824;

    struct Result
    {
        // No frame and the not-handled rectangle.
        static Result NotHandled()
        {
            return {nullptr, NOT_HANDLED_X, NOT_HANDLED_Y, NOT_HANDLED_WIDTH, NOT_HANDLED_HEIGHT};
        }
        // A frame and a rectangle of positive size.
        bool IsHandled() const { return frame && width > 0 && height > 0; }

        SP<Proc::IDataVideo> frame;
        std::int32_t x = NOT_HANDLED_X;
        std::int32_t y = NOT_HANDLED_Y;
        std::int32_t width = NOT_HANDLED_WIDTH;
        std::int32_t height = NOT_HANDLED_HEIGHT;
    };

    // The picture of shape over source, and where it goes.
    virtual Result Render(const SP<const Proc::IDataVideo>& source, const ShapeInfo& shape) const = 0;

    virtual ~IShapeRenderer();
};

}  // namespace DovizIded
}  // namespace Zelbor
