/*
 * Holds the keys under which the text tool's objects register on the bus, and the preset names
 * with the resource path of a balloon picture. The drawing tool registers its signals and slots
 * under these keys. A preset name fills the %1 of the path, so "heart" leads to
 * ":/TirvaneText/Balloon/heart.svg".
 */
#include <TirvaneText/IBalloonsPath.h>
#include <TirvaneText/IObjectsConnectorID.h>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

namespace IObjectsConnectorID {

const QString TEXT_ITEM_REMOVED = QStringLiteral("TEXT_ITEM_REMOVED");
const QString TEXT_ITEM_PREVIEW_TO_TAB = QStringLiteral("TEXT_ITEM_PREVIEW_TO_TAB");
const QString TEXT_ITEM_ADD = QStringLiteral("TEXT_ITEM_ADD");
const QString RESET_ITEM_SELECTION = QStringLiteral("RESET_ITEM_SELECTION");
const QString TEXT_ITEM_TYPED = QStringLiteral("TEXT_ITEM_TYPED");
const QString TEXT_ITEM_LEFT_EMPTY = QStringLiteral("TEXT_ITEM_LEFT_EMPTY");

}  // namespace IObjectsConnectorID

namespace IBalloonsPath {

const QString PATH_TEMPLATE = QStringLiteral(":/TirvaneText/Balloon/%1.svg");
const std::vector<std::string> PRESET_NAMES = {
    "brushstroke1",  "brushstroke2",  "brushstroke3", "brushstroke4", "brushstroke5",
    "ribbon1",       "ribbon2",       "ribbon3",      "halfcircle",   "circle",
    "shapedcircle1", "shapedcircle2", "heart",        "ellipse",      "sticker"};

// The match is exact and case-sensitive: "heart" passes, "Heart" and "heart.svg" do not.
bool IsPresetName(const std::string& name)
{
    return std::find(PRESET_NAMES.begin(), PRESET_NAMES.end(), name) != PRESET_NAMES.end();
}

}  // namespace IBalloonsPath

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
