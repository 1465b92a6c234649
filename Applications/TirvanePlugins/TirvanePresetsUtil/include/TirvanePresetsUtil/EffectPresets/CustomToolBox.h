#pragma once

#include <TirvanePresetsUtil/TirvanePresetsUtilExport.h>

#include <QFrame>
#include <QIcon>
#include <QString>

#include <memory>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

class CustomToolBoxButton;

// A column of collapsible pages, each a header button, an optional title widget beside it and the page's
// widget below. Pages open and close independently, or, in exclusive mode (SetCompat(true)), at most one
// is open at a time.
class TIRVANEPRESETSUTIL_EXPORT CustomToolBox : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
    Q_PROPERTY(int count READ count)
    Q_PROPERTY(int spacing READ getSpacing WRITE setSpacing)

public:
    explicit CustomToolBox(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CustomToolBox() override;

    int addItem(QWidget* widget, const QString& text) { return insertItem(-1, widget, QIcon(), text); }
    int addItem(QWidget* widget, const QIcon& icon, const QString& text)
    {
        return insertItem(-1, widget, icon, text);
    }
    // The page's index; -1 for a null widget.
    int insertItem(int index, QWidget* widget, const QIcon& icon, const QString& text);
    void removeItem(int index);

    int count() const;
    int currentIndex() const;
    QWidget* currentWidget() const;
    QWidget* widget(int index) const;
    int indexOf(QWidget* widget) const;

    void setItemEnabled(int index, bool enabled);
    bool isItemEnabled(int index) const;
    void setItemText(int index, const QString& text);
    QString itemText(int index) const;
    void setItemIcon(int index, const QIcon& icon);
    QIcon itemIcon(int index) const;
    void setItemToolTip(int index, const QString& toolTip);
    QString itemToolTip(int index) const;

    // Puts widget beside the header button of the page at index.
    void addWidgetTitleButton(QWidget* widget, int index);
    void setSpacing(int spacing);
    int getSpacing() const;
    // Exclusive mode: at most one page open.
    void SetCompat(bool exclusive);

signals:
    void currentChanged(int index);
    void expandedChanged(int index, bool expanded);

public slots:
    void setCurrentIndex(int index, bool forceSelect = true);
    void setCurrentWidget(QWidget* widget);

protected:
    virtual void itemInserted(int index);
    virtual void itemRemoved(int index);
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void _q_buttonClicked();
    void _q_widgetDestroyed(QObject* object);

private:
    struct Page;

    Page* PageOf(const QObject* object);
    Page* PageAt(int index) const;
    void RebuildLayout();
    void updateTabs();
    void RefreshTitleWidgets();

    std::vector<std::unique_ptr<Page>> m_pages;
    QVBoxLayout* m_pageLayout = nullptr;
    QVBoxLayout* m_boxLayout = nullptr;
    Page* m_current = nullptr;
    int m_spacing = 0;
    bool m_exclusive = false;
};

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
