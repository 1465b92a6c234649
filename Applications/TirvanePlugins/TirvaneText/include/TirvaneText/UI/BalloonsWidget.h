#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <QString>
#include <QWidget>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

class Ui_BalloonsWidget;

// The gallery of speech-balloon presets under the panel's Add Balloon button: one icon button per preset
// in three columns. A click asks for a balloon of that preset; "Ok" and "x" close the popup.
class TIRVANETEXT_EXPORT BalloonsWidget : public QWidget
{
    Q_OBJECT

public:
    // The object name of the presets' button group.
    static const QString BUTTON_GROUP_NAME;

    explicit BalloonsWidget(QWidget* parent = nullptr);
    ~BalloonsWidget() override;

signals:
    void balloonChanged(QString balloonPreset);

public slots:
    void OnClose();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Setup();

    std::unique_ptr<Ui_BalloonsWidget> m_ui;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
