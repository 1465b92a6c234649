/*
 * Defines the string constants that name retouch items, settings and button types, plus two
 * helpers that separate erasers from brushes. IsToolEraser classifies a paint mode by its name,
 * BrushWidget stores the outcome as a button property, and ButtonType reads it back.
 */
#include <TirvaneRetouch/Settings/IRetouchSetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/IControlPane.h>

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QVariant>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

namespace IObjectsConnectorID {

const QString RETOUCH_INIT_COLOR_DRAWING_TOOL = QStringLiteral("RETOUCH_INIT_COLOR_DRAWING_TOOL");

}  // namespace IObjectsConnectorID

namespace IRetouchNames {

// These values also serve as button object names and translation keys in RetouchList, so changing
// one changes more than a lookup.
const std::string SKIN = "skin";
const std::string WRINKLES = "wrinkles";
const std::string BLEMISH = "blemish";
const std::string GLARE_REMOVE = "glareRemove";
const std::string FOUNDATION = "foundation";
const std::string BLUSHER = "blusher";
const std::string RED_EYES = "redeyes";
const std::string EYE_WIDENING = "eyeWidening";
const std::string EYE_COLOR = "eyecolor";
const std::string EYE_SHADOW = "eyeShadow";
const std::string MASCARA = "mascara";
const std::string EYEBROW = "eyebrow";
const std::string LIPSTICK = "lipstick";
const std::string TEETH = "teeth";
const std::string HAIR = "hair";
const std::string FACE_SHAPE = "faceShape";
const std::string RESHAPE = "reshape";

}  // namespace IRetouchNames

const std::string IRetouchSetting::AUTO = "AutomaticRecognition";

const QString IControlPane::ERASE_TYPE = QStringLiteral("ERASE_TYPE");
const QString IControlPane::BRUSH_TYPE = QStringLiteral("BRUSH_TYPE");

// The button must still exist, as the pointer is used unchecked.
QString IControlPane::ButtonType(const QPointer<QAbstractButton>& button)
{
    return button->property(PropertyConstants::TYPE).toString();
}

// Only the last five characters count, case included: "SKIN_ERASE" has 10, so the part from offset
// 5, "ERASE", matches.
bool IsToolEraser(std::string_view paintMode)
{
    static constexpr std::string_view ERASE_SUFFIX = "ERASE";
    // For a shorter name the unsigned subtraction below would wrap round.
    if (paintMode.size() < ERASE_SUFFIX.size())
        throw std::out_of_range("string_view::substr");
    return paintMode.substr(paintMode.size() - ERASE_SUFFIX.size()) == ERASE_SUFFIX;
}

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
