/*
 * Supplies the texts, animation path and settings names of two tooltips. Descriptions are looked
 * up by key in the "QObject" context, where BackgroundRemoveTranslator has their English.
 */
#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTipProviders.h>

#include <QCoreApplication>
#include <QMetaObject>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

namespace {

// The %1 takes the tip's name: "auto" gives BackgroundRemoveToolTip_auto_mac.gif.
const QString TIP_ANIMATION_PATH =
    QStringLiteral(":/TirvaneBackgroundRemove/ToolTip/BackgroundRemoveToolTip_%1_mac.gif");

}  // namespace

QString AutoSegmentationToolTipProvider::GetDescription() const
{
    return QCoreApplication::translate("QObject", "AutoSegmentation description");
}

QString AutoSegmentationToolTipProvider::GetAnimationPath() const
{
    return TIP_ANIMATION_PATH.arg(QStringLiteral("auto"));
}

std::string AutoSegmentationToolTipProvider::GetSettingsName() const
{
    // The settings name is the class name from Qt's meta object, so renaming the class changes the
    // name its settings go under.
    return metaObject()->className();
}

QString CustomToolTipProvider::GetDescription() const
{
    // A lookup key that has to match the translator's table exactly, the unclosed quote included.
    return QCoreApplication::translate("QObject", "Click \"Next step");
}

std::string CustomToolTipProvider::GetSettingsName() const
{
    return metaObject()->className();
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
