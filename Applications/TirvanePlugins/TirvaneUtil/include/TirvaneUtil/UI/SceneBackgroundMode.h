#pragma once

#include <QMetaType>

namespace Zelbor {
namespace Tirvane {

// How the workspace scene frames the background around the image: around the canvas, around the topmost
// item (an unedited image shown over the scene), or the whole view in the scene colour (side by side).
enum SceneBackgroundMode : int
{
    SceneBgDefault = 0,
    SceneBgOverlay = 1,
    SceneBgSideBySide = 2,
};

}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::SceneBackgroundMode)
