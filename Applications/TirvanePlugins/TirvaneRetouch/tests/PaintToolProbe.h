#pragma once

#include <TirvaneUtil/DrawingTools/IPaintTool.h>

#include <QAbstractButton>
#include <QPointer>

#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace Testing {

// The paint tool as the items see it: it keeps what each mode was registered with.
class PaintToolProbe : public IPaintTool
{
public:
    struct Mode
    {
        QPointer<QAbstractButton> button;
        std::string name;
        BrushSettingsFactory brush;
        PainterConfigurator painter;
    };

    void AddControlToGroup(QPointer<QAbstractButton>, const std::string&) override {}
    void AddControlWithSettingsToGroup(QPointer<QAbstractButton>, const std::string&,
                                       BrushSettingsFactory) override
    {
    }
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
    void ActivateMode(const std::string&) override {}
    bool IsModeRestorable(const std::string&) override { return false; }
    const std::string& GetActiveMode() override { return m_none; }
    const std::string& GetPreviousMode() override { return m_none; }
    const std::string& GetRestorableMode() override { return m_none; }
    void OnScaleChanged(double) override {}
    QAbstractButton* GetActiveButton() override { return nullptr; }
    void UpdatePainterSettings() override {}

    std::vector<Mode> modes;

private:
    std::string m_none;
};

}  // namespace Testing
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
