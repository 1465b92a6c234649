#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The row of paint-mode buttons of an item's settings page. One button is the active one: the settings
// page activates its mode.
class TIRVANERETOUCH_EXPORT IControlPane : public QWidget
{
    Q_OBJECT

public:
    // Values of a button's PropertyConstants::TYPE property.
    static const QString ERASE_TYPE;
    static const QString BRUSH_TYPE;

    using QWidget::QWidget;

    // The buttons, in the order of the item's paint modes.
    virtual std::vector<QPointer<QAbstractButton>> GetButtons() const = 0;
    virtual QPointer<QAbstractButton> GetActiveControl() const = 0;
    // Makes the active button's mode the current one.
    virtual void ActivateCurrentControl() = 0;
    // Makes the first button the active one.
    virtual void ResetActiveControl() = 0;
    // Whether the pane is shown: when there is a choice of two or more buttons.
    virtual bool ShowPanel() { return GetButtons().size() >= 2; }
    // Re-applies the translated texts.
    virtual void UpdateNames() = 0;

    // The PropertyConstants::TYPE of a live pane button: ERASE_TYPE or BRUSH_TYPE.
    static QString ButtonType(const QPointer<QAbstractButton>& button);
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
