#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>
#include <TirvaneRetouch/UI/BrushWidget.h>

#include <QPointer>
#include <QString>

#include <string>

class QLabel;
class QToolButton;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The pane of the items that work on detected faces (glare removal, red eyes): one button runs the item
// on every face; the manual modes stay hidden and are reached through ActivateCurrentControl. The button
// is disabled until the recognition library is there.
class TIRVANERETOUCH_EXPORT AutomaticallyWidget : public BrushWidget
{
    Q_OBJECT

public:
    // The item name is glareRemove or redeyes.
    AutomaticallyWidget(const std::string& itemName, const ModeNames& modes);
    ~AutomaticallyWidget() override;

    void SetButtonEnabled(bool enabled);
    // The library whose download failed (empty: none failed): the disabled button's tool tip names it
    // instead of asking to wait.
    void SetMissingLibrary(const QString& name);

    void ResetActiveControl() override;
    bool ShowPanel() override { return true; }
    void UpdateNames() override;

signals:
    void processAutomatically();

private:
    std::string m_itemName;
    QPointer<QLabel> m_label;
    QPointer<QToolButton> m_automaticButton;
    QString m_missingLibrary;
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
