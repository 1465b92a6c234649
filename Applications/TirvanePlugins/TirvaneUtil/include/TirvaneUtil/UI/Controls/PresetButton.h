#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

// A preset tile: a checkable square button ("presetButton" and the index) with a caption ("nameLabel")
// under it. The caption's "STATE" ("NORMAL", "HOVER", "PRESSED") follows the button for the style sheets.
class TIRVANEUTIL_EXPORT PresetButton : public QWidget
{
    Q_OBJECT

public:
    enum Orientation
    {
        Horizontal = 0,
        Vertical = 1,
    };

    explicit PresetButton(int index, QWidget* parent = nullptr);
    ~PresetButton() override;

    QPointer<QToolButton> btn() const;
    QLabel* NameLabel() const;
    int Index() const;

    // The caption, and the button's "orientation" ("vertical" or empty).
    void UpdateState(const QString& caption, Orientation orientation);
    void UpdateStateLabel(const char* state);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // The inner button's own style sheet, applied on the first show; empty here.
    virtual QString createCustomStyleSheet() const;
    void showEvent(QShowEvent* event) override;

private:
    struct Ui;
    std::unique_ptr<Ui> m_ui;
    int m_index = 0;
    bool m_styleSheetApplied = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
