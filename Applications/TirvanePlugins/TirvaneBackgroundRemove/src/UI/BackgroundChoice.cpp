/*
 * Defines the preset backgrounds and carries the choice to and from a project's serializer. Write
 * and Read share one set of keys. Read passes a default for each value and checks the file and the
 * image source before taking them, so the choice stays usable when the named picture is not
 * accepted.
 */
#include "UI/BackgroundChoice.h"

#include <TirvaneBackgroundRemove/UI/ProjectBackgroundFile.h>

#include <glog/logging.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

// These keys are part of saved projects: if one is changed, values stored under the old key are no
// longer found.
const std::string SERIALIZE_COLOR_NAME = "color";
const std::string SERIALIZE_FILE_NAME = "file";
const std::string SERIALIZE_IMAGE_TYPE = "imageType";
const std::string SERIALIZE_IMAGE_MODE_NAME = "isImageMode";
const std::string SERIALIZE_FOREGROUND_SCALE_CORRECTED_NAME = "isForegroundScaleCorrected";

}  // namespace

Proc::Color BackgroundChoice::None()
{
    // Differs from TransparentWhite in alpha alone, 127 against 0, which keeps "nothing chosen"
    // apart from a chosen transparent background.
    return Proc::Color(255, 255, 255, 127);
}

Proc::Color BackgroundChoice::TransparentWhite()
{
    return Proc::Color(255, 255, 255, 0);
}

const std::array<Proc::Color, 4>& BackgroundChoice::PlainColors()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::array<Proc::Color, 4> colors = {TransparentWhite(), Proc::Color(255, 255, 255, 255),
                                                      Proc::Color(146, 146, 146, 255),
                                                      Proc::Color(0, 0, 0, 255)};
    return colors;
}

// Assigning a new object brings back the initial values in the class, so a field added there with
// an initialiser is cleared too.
void BackgroundChoice::Clear()
{
    *this = BackgroundChoice();
}

void BackgroundChoice::Write(RudidUtil::ISerializer& node) const
{
    // The packed colour is unsigned but stored as an int; the cast keeps the bits and Read casts
    // back. Opaque white, with all bits set, is stored as -1 and comes back unchanged.
    node.WriteInt(SERIALIZE_COLOR_NAME, static_cast<int>(color.rgba()));
    node.WriteString(SERIALIZE_FILE_NAME, file.toStdString());
    node.WriteInt(SERIALIZE_IMAGE_TYPE, static_cast<int>(imageType));
    node.WriteBool(SERIALIZE_IMAGE_MODE_NAME, isImageMode);
    node.WriteBool(SERIALIZE_FOREGROUND_SCALE_CORRECTED_NAME, isForegroundScaleCorrected);
}

void BackgroundChoice::Read(const RudidUtil::ISerializer& node)
{
    color = Proc::Color::FromRGBA(
        static_cast<std::uint32_t>(node.ReadInt(SERIALIZE_COLOR_NAME, static_cast<int>(None().rgba()))));
    // The project names a file that is opened at once: only a readable picture of a sane size is taken.
    const QString named = QString::fromStdString(node.ReadString(SERIALIZE_FILE_NAME, std::string()));
    file = ProjectBackgroundFile::Accept(named);
    // The stored number is not cast to the enum: whatever is not Library becomes File.
    imageType = node.ReadInt(SERIALIZE_IMAGE_TYPE, 0) == ImageLibraryWidget::Library
                    ? ImageLibraryWidget::Library
                    : ImageLibraryWidget::File;
    isImageMode = node.ReadBool(SERIALIZE_IMAGE_MODE_NAME, false);
    // A file was named but not accepted. Where no file is named, image mode stays as it was read.
    if (file.isEmpty() && !named.isEmpty()) {
        LOG(WARNING) << "The project's background image is not used: " << named.toStdString();
        isImageMode = false;
    }
    isForegroundScaleCorrected = node.ReadBool(SERIALIZE_FOREGROUND_SCALE_CORRECTED_NAME, false);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
