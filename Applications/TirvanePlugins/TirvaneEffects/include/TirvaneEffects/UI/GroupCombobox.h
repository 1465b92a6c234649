#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <TirvaneUtil/UI/Controls/ButtonWithPopup.h>

#include <QModelIndex>
#include <QToolButton>

class QAbstractListModel;
class QListView;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// The button over the gallery that shows the current group and opens a picture list of every group.
// Choosing a group closes the list, updates the button and emits currentIndexChanged.
class TIRVANEEFFECTS_EXPORT GroupCombobox : public ButtonWithPopup<QToolButton>
{
    Q_OBJECT

public:
    explicit GroupCombobox(QWidget* parent = nullptr);
    ~GroupCombobox() override;

    void SetGroupModel(QAbstractListModel* model);
    void SetCurrentIndex(const QModelIndex& index);
    QModelIndex GetCurrentGroupIndex() const;
    void UpdateLabelText(const QString& text);
    void UpdateCurrentGroupText();

    QListView* GetListView() const { return m_view; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void currentIndexChanged(QModelIndex index);

protected:
    void changeEvent(QEvent* event) override;
    void FitPopupTo(const QRect& window) override;

private:
    void OnCurrentChanged(const QModelIndex& current);

    QListView* m_view = nullptr;
    // The list's height with every group showing.
    int m_listHeight = 0;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
