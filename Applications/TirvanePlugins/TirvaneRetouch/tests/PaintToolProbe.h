#pragma once

#include <Testing/QuietPaintTool.h>

#include <QAbstractButton>
#include <QPointer>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace Testing {

// The paint tool as the items see it: it keeps each mode registered with painter settings.
class PaintToolProbe : public Zelbor::Testing::QuietPaintTool
{
public:
    struct Mode
    {
        QPointer<QAbstractButton> button;
        std::string name;
        BrushSettingsFactory brush;
        PainterConfigurator painter;
    };

    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                              BrushSettingsFactory brush,
                                              PainterConfigurator painter) override
    {
        modes.push_back({button, mode, std::move(brush), std::move(painter)});
    }
    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                              PainterConfigurator painter) override
    {
        modes.push_back({button, mode, BrushSettingsFactory(), std::move(painter)});
    }

    std::vector<Mode> modes;
};

}  // namespace Testing
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
