#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QMetaObject>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

class ClickableLabel;

// A check box made of a checkable tool button ("checkbox") and a word-wrapping label ("text"), so that
// the box can be styled freely and the text can wrap and hold links. A click on the text toggles the box
// unless SetLabelClickable(false); a link in the text emits linkActivated() and opens nothing.
class TIRVANEUTIL_EXPORT CheckBoxEmu : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked NOTIFY toggled)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit CheckBoxEmu(QWidget* parent = nullptr);
    ~CheckBoxEmu() override;

    bool isChecked() const;
    QString text() const;

    void SetAligment(Qt::Alignment alignment);
    void SetLabelClickable(bool clickable);
    // Marks the box as hovered ("stateHovered") while the pointer is over the text.
    void SetHovered(bool hovered);

signals:
    void toggled(bool checked);
    void textChanged(const QString& text);
    void linkActivated();

public slots:
    void setChecked(bool checked);
    void setText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Retranslate();

    QHBoxLayout* m_layout = nullptr;
    QToolButton* m_checkbox = nullptr;
    ClickableLabel* m_text = nullptr;
    QMetaObject::Connection m_labelConnection;
};

}  // namespace Tirvane
}  // namespace Zelbor
