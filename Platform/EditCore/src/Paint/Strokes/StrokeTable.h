#pragma once

#include "Paint/Strokes/IStrokeStrategy.h"

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/ISettingsPainter.h>
#include <EditCore/Painters/SettingsBrush.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// Which stroke strategy a painter's runs use: one line per painter class, tried in order, a class before
// the classes it derives from. A painter no line names has no strokes (NoStroke).
class EDITCORE_EXPORT StrokeTable
{
public:
    using Matches = std::function<bool(const ISettingsPainter&)>;
    using Make =
        std::function<std::unique_ptr<IStrokeStrategy>(const ISettingsPainter&, const SettingsBrush&)>;

    struct Line
    {
        Matches matches;
        Make make;
    };

    // The line of a painter class (and the classes derived from it).
    template <class Painter>
    static Line For(Make make)
    {
        return Line{
            [](const ISettingsPainter& painter) { return dynamic_cast<const Painter*>(&painter) != nullptr; },
            std::move(make)};
    }

    // The strategy for a run of painter with brush.
    static std::unique_ptr<IStrokeStrategy> Choose(const ISettingsPainter& painter,
                                                   const SettingsBrush& brush);
    // Adds a line, tried before those already there (a painter class of its own, or one derived from a
    // class already named).
    static void Add(Line line);
};

}  // namespace DovizIded
}  // namespace Zelbor
