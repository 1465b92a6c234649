#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Shapes/LineInfoBaseDetails.h>

#include <QVector>
#include <Qt>

namespace Zelbor {
namespace Tirvane {

using LineStyle = DovizIded::LineInfoBaseDetails::RenderingTypeLineBase::StyleType;

// The Qt pen style of a line style: dash, dot, dash-dot and dash-dot-dot; solid for any other value.
TIRVANEUTIL_EXPORT Qt::PenStyle ConvertPenStyleToQt(LineStyle style);
// The dash pattern of a line style in units of the pen width; empty (a solid line) for any other value.
TIRVANEUTIL_EXPORT QVector<double> ConvertPenStyleToPattern(LineStyle style);
// The drawn width of a line: its width times its multiplier, 0 for a width below 1e-5.
TIRVANEUTIL_EXPORT double OutlineSize(const DovizIded::LineInfoBaseDetails::RenderingTypeLineBase& line);

}  // namespace Tirvane
}  // namespace Zelbor
