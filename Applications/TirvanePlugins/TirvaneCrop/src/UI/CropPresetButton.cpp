/*
 * Gives a preset tile its size and its pictures. The tile's id picks the pictures:
 * createCustomStyleSheet writes the id into one shared template, so a new preset needs a picture
 * folder named after its id and no new rules.
 */
#include <TirvaneCrop/UI/CropPresetButton.h>

#include <QToolButton>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {

namespace {

constexpr int CROP_TILE_PICTURE_SIDE = 48;

// Two sets of the same four states. The vertical set carries an extra attribute selector and comes
// last, so it wins over the plain set when the orientation property is "vertical". Within a set,
// pressed and checked follow hover because the later of two equally specific rules wins. The "--"
// stands for "::" in a Qt style sheet.
const char* const CROP_TILE_STYLE =
    "Zelbor--Tirvane--TirvaneCrop--CropToolsWidget #sizePresetsView #presetButton%1 "
    "{ background-image: url(':/TirvaneCrop/Background/sizePresets/%1/normal.png'); }\n"
    "Zelbor--Tirvane--TirvaneCrop--CropToolsWidget #sizePresetsView #presetButton%1:hover "
    "{ background-image: url(':/TirvaneCrop/Background/sizePresets/%1/hover.png'); }\n"
    "Zelbor--Tirvane--TirvaneCrop--CropToolsWidget #sizePresetsView #presetButton%1:pressed, "
    "Zelbor--Tirvane--TirvaneCrop--CropToolsWidget #sizePresetsView #presetButton%1:checked "
    "{ background-image: url(':/TirvaneCrop/Background/sizePresets/%1/pressed.png'); }\n"
    "Zelbor--Tirvane--TirvaneCrop--CropToolsWidget #sizePresetsView #presetButton%1:!enabled "
    "{ background-image: url(':/TirvaneCrop/Background/sizePresets/%1/disabled.png'); }\n"
    "Zelbor--Tirvane--TirvaneCrop--CropToolsWidget #sizePresetsView "
    "#presetButton%1[orientation=\"vertical\"] "
    "{ background-image: url(':/TirvaneCrop/Background/sizePresets/%1/vertical/normal.png'); }\n"
    "Zelbor--Tirvane--TirvaneCrop--CropToolsWidget #sizePresetsView "
    "#presetButton%1[orientation=\"vertical\"]:hover "
    "{ background-image: url(':/TirvaneCrop/Background/sizePresets/%1/vertical/hover.png'); }\n"
    "Zelbor--Tirvane--TirvaneCrop--CropToolsWidget #sizePresetsView "
    "#presetButton%1[orientation=\"vertical\"]:pressed, "
    "Zelbor--Tirvane--TirvaneCrop--CropToolsWidget #sizePresetsView "
    "#presetButton%1[orientation=\"vertical\"]:checked "
    "{ background-image: url(':/TirvaneCrop/Background/sizePresets/%1/vertical/pressed.png'); }\n"
    "Zelbor--Tirvane--TirvaneCrop--CropToolsWidget #sizePresetsView "
    "#presetButton%1[orientation=\"vertical\"]:!enabled "
    "{ background-image: url(':/TirvaneCrop/Background/sizePresets/%1/vertical/disabled.png'); }";

}  // namespace

CropPresetButton::CropPresetButton(int id, QWidget* parent) : PresetButton(id, parent)
{
    // As large as the tile pictures.
    btn()->setMinimumSize(CROP_TILE_PICTURE_SIDE, CROP_TILE_PICTURE_SIDE);
}

CropPresetButton::~CropPresetButton() = default;

QString CropPresetButton::createCustomStyleSheet() const
{
    // For id 3 the selectors become #presetButton3 and the pictures come from sizePresets/3/, with
    // vertical/ below it for the upright ones.
    return QString::fromLatin1(CROP_TILE_STYLE).replace(QStringLiteral("%1"), QString::number(Index()));
}

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
