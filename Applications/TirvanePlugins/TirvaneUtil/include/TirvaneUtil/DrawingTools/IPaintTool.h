/*
 * Ties a button and optional callbacks to a mode name, which then serves as the key for switching
 * modes and asking about them. The callbacks supply what a mode needs beyond its button: one makes
 * the brush settings, the other adjusts the painter settings.
 */
#pragma once

#include <TirvaneUtil/DrawingTools/IBasePaintBrushSettings.h>
#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Painters/ISettingsPainter.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <string>

namespace Zelbor {
namespace Tirvane {

// The paint-mode registry as tool panels see it: one button per mode, modes switched by name.
class TIRVANEUTIL_EXPORT IPaintTool
{
public:
    using BrushSettingsFactory = std::function<IBasePaintBrushSettings*()>;
    using PainterConfigurator = std::function<void(const SP<DovizIded::ISettingsPainter>&)>;

    // QPointer turns null by itself when the button is deleted, so passing it hands over no
    // ownership.
    virtual void AddControlToGroup(QPointer<QAbstractButton> button, const std::string& mode) = 0;
    // The registry keeps the factory by mode name, so whatever it captures must stay valid after
    // this call returns.
    virtual void AddControlWithSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                               BrushSettingsFactory factory) = 0;
    // The configurator returns nothing: it works by changing the painter settings it is handed.
    virtual void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button,
                                                      const std::string& mode, BrushSettingsFactory factory,
                                                      PainterConfigurator configurator) = 0;
    virtual void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button,
                                                      const std::string& mode,
                                                      PainterConfigurator configurator) = 0;
    virtual void ActivateMode(const std::string& mode) = 0;
    virtual bool IsModeRestorable(const std::string& mode) = 0;
    // This is a reference, so copy the name if it must outlast a mode switch.
    virtual const std::string& GetActiveMode() = 0;
    virtual const std::string& GetPreviousMode() = 0;
    virtual const std::string& GetRestorableMode() = 0;
    // Brush settings take a zoom once per object, so a new zoom needs a fresh object from the
    // factory.
    virtual void OnScaleChanged(double scale) = 0;
    // Unlike the registered QPointer, this plain pointer dangles once the button is deleted.
    virtual QAbstractButton* GetActiveButton() = 0;
    virtual void UpdatePainterSettings() = 0;
    virtual ~IPaintTool();
};

}  // namespace Tirvane
}  // namespace Zelbor
