#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>

#include <QObject>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The content of the automatic-segmentation tip. Like the next-step provider it has no meta-object of
// its own, so both store their don't-show choice under the settings name "QObject".
class TIRVANEBACKGROUNDREMOVE_EXPORT AutoSegmentationToolTipProvider : public QObject,
                                                                       public virtual IToolTipProvider
{
public:
    explicit AutoSegmentationToolTipProvider(QObject* parent) : QObject(parent) {}

    QString GetDescription() const override;
    QString GetAnimationPath() const override;
    std::string GetSettingsName() const override;
};

// The content of the tip on the "Adjust edges" button that points at the next step.
class TIRVANEBACKGROUNDREMOVE_EXPORT CustomToolTipProvider : public QObject, public virtual IToolTipProvider
{
public:
    explicit CustomToolTipProvider(QObject* parent) : QObject(parent) {}

    QString GetDescription() const override;
    std::string GetSettingsName() const override;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
