#pragma once

#include <TirvaneUtil/Utils/Restorable.h>

#include <QColor>
#include <QFrame>
#include <QPointer>

#include <vector>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

// The recently used colours: 24 colour buttons in two rows of 12, filled in turn as a ring. The colours
// live in the preferences store, shared by every colour picker, and are reloaded whenever the row shows.
class TIRVANEUTIL_EXPORT LastColorsWidget : public QFrame, public Restorable
{
    Q_OBJECT

public:
    static constexpr int SLOT_COUNT = 24;
    static constexpr int COLUMN_COUNT = 12;

    explicit LastColorsWidget(QWidget* parent = nullptr);
    ~LastColorsWidget() override;

    // Records a colour (opaque) in the next slot, unless a slot holds it already; saves at once.
    void AddColor(const QColor& color);
    // Leaves no colour button checked, without reporting.
    void UncheckButtons();
    // The first button showing the colour's red, green and blue; null when none does.
    QAbstractButton* FindSwatch(const QColor& color) const;
    // Gives a slot its colour text ("transparent" or "#rrggbb"), creating its button when needed.
    void SetButton(const QString& colorText, int slot);

    void LoadSettings() override;
    void SaveSettings() const override;

    const std::vector<QAbstractButton*>& Buttons() const;

signals:
    void colorChanged(const QColor& color);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string Key(const std::string& part) const;
    void OnButtonClicked(QAbstractButton* button);

    QPointer<QButtonGroup> m_group;
    QPointer<QToolButton> m_hiddenButton;
    std::vector<QAbstractButton*> m_buttons;
    QGridLayout* m_layout = nullptr;
    int m_nextSlot = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
