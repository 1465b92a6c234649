/*
 * Makes a preset tile whose background picture follows its number, its unit, the orientation and
 * the button's state. The constructor gives the button an object name built from number and unit,
 * and createCustomStyleSheet fills the same two values into a template whose selectors look for
 * that name.
 */
#include <TirvaneResize/UI/ResizePresetButton.h>

#include <TirvaneUtil/Utils/Drawing/UOMItems.h>

#include <QToolButton>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

namespace {

constexpr int TILE_PICTURE_SIDE = 48;

// %1 is the tile number, %2 the unit's resource folder, %3 the unit's number. Where two rules
// weigh the same the later one wins, so a checked tile under the mouse shows pressed.png, not
// hover.png. The vertical rules carry one more attribute condition and come later, so they
// override the plain ones. The rules match only inside a ResizeToolsWidget, whose namespace
// separators are written as -- in Qt style sheets.
const char* const RESIZE_TILE_STYLE =
    "Zelbor--Tirvane--TirvaneResize--ResizeToolsWidget #mainPresetsWidget #presetButton%1_%3 "
    "{ background-image: url(':/TirvaneResize/Background/sizePresets/%2/%1/normal.png'); }\n"
    "Zelbor--Tirvane--TirvaneResize--ResizeToolsWidget #mainPresetsWidget #presetButton%1_%3:hover "
    "{ background-image: url(':/TirvaneResize/Background/sizePresets/%2/%1/hover.png'); }\n"
    "Zelbor--Tirvane--TirvaneResize--ResizeToolsWidget #mainPresetsWidget #presetButton%1_%3:pressed, "
    "Zelbor--Tirvane--TirvaneResize--ResizeToolsWidget #mainPresetsWidget #presetButton%1_%3:checked "
    "{ background-image: url(':/TirvaneResize/Background/sizePresets/%2/%1/pressed.png'); }\n"
    "Zelbor--Tirvane--TirvaneResize--ResizeToolsWidget #mainPresetsWidget #presetButton%1_%3:!enabled "
    "{ background-image: url(':/TirvaneResize/Background/sizePresets/%2/%1/disabled.png'); }\n"
    "Zelbor--Tirvane--TirvaneResize--ResizeToolsWidget #mainPresetsWidget "
    "#presetButton%1_%3[orientation=\"vertical\"] "
    "{ background-image: url(':/TirvaneResize/Background/sizePresets/%2/%1/vertical/normal.png'); }\n"
    "Zelbor--Tirvane--TirvaneResize--ResizeToolsWidget #mainPresetsWidget "
    "#presetButton%1_%3[orientation=\"vertical\"]:hover "
    "{ background-image: url(':/TirvaneResize/Background/sizePresets/%2/%1/vertical/hover.png'); }\n"
    "Zelbor--Tirvane--TirvaneResize--ResizeToolsWidget #mainPresetsWidget "
    "#presetButton%1_%3[orientation=\"vertical\"]:pressed, "
    "Zelbor--Tirvane--TirvaneResize--ResizeToolsWidget #mainPresetsWidget "
    "#presetButton%1_%3[orientation=\"vertical\"]:checked "
    "{ background-image: url(':/TirvaneResize/Background/sizePresets/%2/%1/vertical/pressed.png'); }\n"
    "Zelbor--Tirvane--TirvaneResize--ResizeToolsWidget #mainPresetsWidget "
    "#presetButton%1_%3[orientation=\"vertical\"]:!enabled "
    "{ background-image: url(':/TirvaneResize/Background/sizePresets/%2/%1/vertical/disabled.png'); }";

}  // namespace

ResizePresetButton::ResizePresetButton(int tile, DovizIded::ResizeSettings::SizeUOM uom, QWidget* parent)
    : PresetButton(tile, parent), m_uom(uom)
{
    // Must match #presetButton%1_%3 in the template: tile 4 of a unit numbered 0 is
    // presetButton4_0.
    btn()->setObjectName(QStringLiteral("presetButton%1_%2").arg(tile).arg(static_cast<int>(uom)));
    // As large as the tile pictures.
    btn()->setMinimumSize(TILE_PICTURE_SIDE, TILE_PICTURE_SIDE);
}

ResizePresetButton::~ResizePresetButton() = default;

QString ResizePresetButton::createCustomStyleSheet() const
{
    // Index() has to return the number used for the object name, or none of the rules finds the
    // button.
    return QString::fromLatin1(RESIZE_TILE_STYLE)
        .replace(QStringLiteral("%1"), QString::number(Index()))
        .replace(QStringLiteral("%2"), UOMItems::GetInfo(m_uom).resourceName)
        .replace(QStringLiteral("%3"), QString::number(static_cast<int>(m_uom)));
}

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
