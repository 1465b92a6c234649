#pragma once

#include <TirvaneBackgroundRemove/UI/ImageLibrary/ImageLibraryWidget.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <MediaCore/Settings/Color.h>

#include <QString>

#include <array>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The background the removal page puts behind the cut-out object: a colour, or an image file from the
// disk or the library; and its part of a saved project.
class BackgroundChoice
{
public:
    // No background chosen yet.
    static Proc::Color None();
    // The colour of the edge painters' mask and the "transparent" background: white, fully transparent.
    static Proc::Color TransparentWhite();
    // The backgrounds of the page's four plain buttons: transparent, white, grey and black.
    static const std::array<Proc::Color, 4>& PlainColors();

    // Back to no background.
    void Clear();
    // The project's values: "color", "file", "imageType", "isImageMode" and "isForegroundScaleCorrected".
    void Write(RudidUtil::ISerializer& node) const;
    // A file that is no readable picture of a sane size is not taken (image mode then ends).
    void Read(const RudidUtil::ISerializer& node);

    bool isImageMode = false;
    Proc::Color color = None();
    QString file;
    ImageLibraryWidget::ImageSource imageType = ImageLibraryWidget::File;
    bool isForegroundScaleCorrected = false;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
