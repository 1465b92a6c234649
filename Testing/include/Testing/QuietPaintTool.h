/*
 * Drops registrations, activations and notifications, so its answers never depend on earlier
 * calls: the mode names are empty, no mode is restorable and no button is active.
 */
#pragma once

// A paint-mode registry that accepts every control and activates nothing: enough to build a tool panel
// without a document. Users link TirvaneUtil.
#include <TirvaneUtil/DrawingTools/IPaintTool.h>

#include <QAbstractButton>
#include <QPointer>

#include <string>

namespace Zelbor {
namespace Testing {

class QuietPaintTool : public Tirvane::IPaintTool
{
public:
    void AddControlToGroup(QPointer<QAbstractButton>, const std::string&) override {}
    // The factory is never called, so registering a control here builds no brush settings.
    void AddControlWithSettingsToGroup(QPointer<QAbstractButton>, const std::string&,
                                       BrushSettingsFactory) override
    {
    }
    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton>, const std::string&,
                                              BrushSettingsFactory, PainterConfigurator) override
    {
    }
    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton>, const std::string&,
                                              PainterConfigurator) override
    {
    }
    void ActivateMode(const std::string&) override {}
    bool IsModeRestorable(const std::string&) override { return false; }
    // Returns a reference, so it needs a string that outlives the call; the result is valid only
    // while this object exists.
    const std::string& GetActiveMode() override { return m_none; }
    const std::string& GetPreviousMode() override { return m_none; }
    const std::string& GetRestorableMode() override { return m_none; }
    void OnScaleChanged(double) override {}
    // Stays null even after ActivateMode, so a caller must cope with having no active button.
    QAbstractButton* GetActiveButton() override { return nullptr; }
    void UpdatePainterSettings() override {}

private:
    // Shared by the three mode getters and never assigned, hence always empty.
    std::string m_none;
};

}  // namespace Testing
}  // namespace Zelbor
