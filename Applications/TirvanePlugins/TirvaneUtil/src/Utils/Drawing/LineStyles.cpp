/*
 * Maps line styles 1 to 4 to Qt pen styles and dash patterns, with any other value drawn solid,
 * and works out outline widths.
 */
#include <TirvaneUtil/Utils/Drawing/LineStyles.h>

namespace Zelbor {
namespace Tirvane {

Qt::PenStyle ConvertPenStyleToQt(LineStyle style)
{
    // Qt's dashed styles start one higher: 1 becomes DashLine (2), 4 becomes DashDotDotLine (5).
    const int value = static_cast<int>(style);
    return value >= 1 && value <= 4 ? static_cast<Qt::PenStyle>(value + 1) : Qt::SolidLine;
}

QVector<double> ConvertPenStyleToPattern(LineStyle style)
{
    switch (static_cast<int>(style)) {
        case 1:
            return {2.2, 2.0};
        case 2:
            return {0.1, 2.0};
        case 3:
            return {2.2, 2.0, 0.1, 2.0};
        case 4:
            return {2.2, 2.0, 0.1, 2.0, 0.1, 2.0};
        default:
            return {};
    }
}

double OutlineSize(const DovizIded::LineInfoBaseDetails::RenderingTypeLineBase& line)
{
    // Widths under 1e-5 count as no outline.
    return line.Width < 1e-5 ? 0.0 : line.Width * line.Multiplier;
}

}  // namespace Tirvane
}  // namespace Zelbor
