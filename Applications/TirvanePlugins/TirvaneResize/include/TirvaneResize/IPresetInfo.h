#pragma once

#include <TirvaneResize/TirvaneResizeExport.h>

#include <TirvaneUtil/UI/Orientation.h>

#include <EditCore/Effects/ResizeSettings.h>

#include <QMetaType>
#include <QString>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {

// A size preset of the resize tool, shown and applied lying or standing as the image does.
class TIRVANERESIZE_EXPORT IPresetInfo
{
public:
    using Ptr = std::shared_ptr<IPresetInfo>;

    virtual ~IPresetInfo();
    // "640 × 480 px"; with translate, the unit texts in the context "UOM".
    virtual QString GetName(Orientation orientation, bool translate) const = 0;
    virtual double GetWidth(Orientation orientation) const = 0;
    virtual double GetHeight(Orientation orientation) const = 0;
    virtual DovizIded::ResizeSettings::SizeUOM GetUOM() const = 0;
};

}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneResize::IPresetInfo::Ptr)
