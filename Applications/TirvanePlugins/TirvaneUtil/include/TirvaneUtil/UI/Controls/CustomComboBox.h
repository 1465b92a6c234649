#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/Controls/ButtonWithPopup.h>

#include <QButtonGroup>
#include <QPushButton>
#include <QString>
#include <QVariant>

#include <vector>

class QLabel;

namespace Zelbor {
namespace Tirvane {

// A push button that works as a combo box: its popup lists the items as a column of flat checkable
// buttons, and the chosen item's translated text shows on the button between two icon labels that the
// style sheet fills. The labels follow the button's "hover" state.
class TIRVANEUTIL_EXPORT CustomComboBox : public ButtonWithPopup<QPushButton>
{
    Q_OBJECT

public:
    struct Item
    {
        QString text;  // untranslated; shown translated in this class's context
        QVariant data;
    };

    explicit CustomComboBox(QWidget* parent = nullptr);
    ~CustomComboBox() override;

    // Replaces the list and chooses its first item. An empty list leaves nothing chosen.
    void Setup(std::vector<Item> items);
    // Chooses an item; choosing the current one again, or an index outside the list, does nothing.
    void SetCurrentIndex(int index);
    int GetCurrentIndex() const { return m_currentIndex; }
    // The current item; only valid while GetCurrentIndex() is not -1.
    const Item& GetCurrentItem() const;
    void SetCloseAfterSelectItem(bool close) { m_closeAfterSelect = close; }

signals:
    void currentItemChanged(Zelbor::Tirvane::CustomComboBox::Item item, int index);

protected:
    bool event(QEvent* event) override;

private:
    void OnButtonToggled(int id, bool checked);
    QString Translate(const QString& text) const;

    std::vector<Item> m_items;
    int m_currentIndex = -1;
    QButtonGroup m_group;
    bool m_closeAfterSelect = false;
    QLabel* m_textLabel = nullptr;
    QLabel* m_iconFirst = nullptr;
    QLabel* m_iconSecond = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::CustomComboBox::Item)
