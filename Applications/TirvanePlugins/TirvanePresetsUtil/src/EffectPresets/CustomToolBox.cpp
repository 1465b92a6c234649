/*
 * Stacks pages in one column, each a header row with a button above a content widget, and opens or
 * closes the content as buttons are clicked. The order of m_pages defines the page indices; the
 * layout repeats that order and m_current points at one of the records. A click passes through
 * _q_buttonClicked to setCurrentIndex, which in exclusive mode also closes the page open before
 * and then emits the change signals. Removing a page and the outside destruction of its widget end
 * in the same slot, _q_widgetDestroyed, which drops the record and picks a new current page if
 * needed.
 */
#include <TirvanePresetsUtil/EffectPresets/CustomToolBox.h>

#include <TirvanePresetsUtil/EffectPresets/CustomToolBoxButton.h>

#include <glog/logging.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

// The pointers do not own: the widgets are children of the box. Records are held by unique_ptr, so
// their addresses stay the same when m_pages grows or shifts, and m_current stays usable. The
// title is null until addWidgetTitleButton sets it.
struct CustomToolBox::Page
{
    CustomToolBoxButton* button = nullptr;
    QWidget* title = nullptr;
    QWidget* widget = nullptr;
    QHBoxLayout* header = nullptr;
};

CustomToolBox::CustomToolBox(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    m_boxLayout = new QVBoxLayout(this);
    m_boxLayout->setContentsMargins(0, 0, 0, 0);
    m_boxLayout->setSpacing(0);
    m_pageLayout = new QVBoxLayout();
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(0);
    m_boxLayout->addLayout(m_pageLayout);
    m_boxLayout->addStretch();
    setBackgroundRole(QPalette::Button);
    connect(this, &CustomToolBox::currentChanged, this, &CustomToolBox::RefreshTitleWidgets);
}

// The content widgets are children, deleted by the QWidget destructor after m_pages is gone.
// Without the disconnect their destroyed signal would run the slot on a list that no longer
// exists.
CustomToolBox::~CustomToolBox()
{
    for (const std::unique_ptr<Page>& page : m_pages) {
        if (page->widget)
            disconnect(page->widget, &QObject::destroyed, this, &CustomToolBox::_q_widgetDestroyed);
    }
}

// Returns null for an index outside the list, which is how the methods taking an index turn a bad
// one into a no-op or an empty result.
CustomToolBox::Page* CustomToolBox::PageAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_pages.size())
        return nullptr;
    return m_pages[static_cast<std::size_t>(index)].get();
}

CustomToolBox::Page* CustomToolBox::PageOf(const QObject* object)
{
    for (const std::unique_ptr<Page>& page : m_pages) {
        if (page->widget == object || page->button == object)
            return page.get();
    }
    return nullptr;
}

// Takes the widget as a child and returns the index the page really got. An index below 0 or past
// the last page appends: with three pages, both -1 and 3 give 3. A null widget gives -1 and
// changes nothing.
int CustomToolBox::insertItem(int index, QWidget* widget, const QIcon& icon, const QString& text)
{
    if (widget == nullptr)
        return -1;
    connect(widget, &QObject::destroyed, this, &CustomToolBox::_q_widgetDestroyed);

    auto page = std::make_unique<Page>();
    page->header = new QHBoxLayout();
    page->header->setContentsMargins(0, 0, 0, 0);
    page->header->setSpacing(1);
    page->button = new CustomToolBoxButton(this);
    page->button->SetToggle(!m_exclusive);
    page->button->setText(text);
    page->button->setIcon(icon);
    connect(page->button, &QAbstractButton::clicked, this, &CustomToolBox::_q_buttonClicked);
    page->widget = widget;
    widget->setParent(this);
    widget->hide();
    page->header->addWidget(page->button);

    Page* added = page.get();
    if (index < 0 || static_cast<std::size_t>(index) >= m_pages.size()) {
        index = static_cast<int>(m_pages.size());
        m_pages.push_back(std::move(page));
        m_pageLayout->addLayout(added->header);
        m_pageLayout->addWidget(widget);
    } else {
        const int currentAt = currentIndex();
        m_pages.insert(m_pages.begin() + index, std::move(page));
        // The new record is already in m_pages, so laying out the whole column again puts its
        // header and content between the right neighbours.
        RebuildLayout();
        if (currentAt >= index)
            m_current = nullptr;
    }
    added->button->show();
    // The first page is opened at once, so the change signals go out before itemInserted runs.
    if (m_pages.size() == 1)
        setCurrentIndex(0, true);
    updateTabs();
    itemInserted(index);
    return index;
}

// A layout deletes the layouts nested in it, so each header is taken out and left without a parent
// before the old column is deleted. Having no parent also lets addLayout accept it again. The new
// column goes in at 0, above the stretch added by the constructor, and gets the kept spacing.
void CustomToolBox::RebuildLayout()
{
    for (const std::unique_ptr<Page>& page : m_pages) {
        m_pageLayout->removeItem(page->header);
        page->header->setParent(nullptr);
        m_pageLayout->removeWidget(page->widget);
    }
    delete m_pageLayout;
    m_pageLayout = new QVBoxLayout();
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(m_spacing);
    m_boxLayout->insertLayout(0, m_pageLayout);
    for (const std::unique_ptr<Page>& page : m_pages) {
        m_pageLayout->addLayout(page->header);
        m_pageLayout->addWidget(page->widget);
    }
}

// The record goes at once, while the widget itself is deleted later by the event loop, so callers
// must not keep it. The signal is disconnected first because the slot is called directly here and
// must not be reached again by the later destruction.
void CustomToolBox::removeItem(int index)
{
    Page* page = PageAt(index);
    if (page == nullptr || page->widget == nullptr)
        return;
    QWidget* widget = page->widget;
    disconnect(widget, &QObject::destroyed, this, &CustomToolBox::_q_widgetDestroyed);
    widget->setParent(this);
    m_pageLayout->removeWidget(widget);
    widget->deleteLater();
    _q_widgetDestroyed(widget);
    itemRemoved(index);
}

void CustomToolBox::_q_widgetDestroyed(QObject* object)
{
    auto found = std::find_if(m_pages.begin(), m_pages.end(),
                              [object](const std::unique_ptr<Page>& page) { return page->widget == object; });
    if (found == m_pages.end())
        return;
    Page* page = found->get();
    // The widget may be part way through its destruction: it is only taken out of the layout, by pointer.
    m_pageLayout->removeWidget(static_cast<QWidget*>(object));
    m_pageLayout->removeItem(page->header);
    delete page->header;
    delete page->button;
    // Compared before the erase, which frees the record.
    const bool wasCurrent = page == m_current;
    m_pages.erase(found);

    if (m_pages.empty()) {
        m_current = nullptr;
        emit currentChanged(-1);
    } else if (wasCurrent) {
        // The old pointer refers to the freed record, and setCurrentIndex reads m_current, so it
        // is cleared first. The first remaining page is opened, whichever page was removed.
        m_current = nullptr;
        setCurrentIndex(0, true);
    } else {
        updateTabs();
    }
}

int CustomToolBox::count() const
{
    return static_cast<int>(m_pages.size());
}

// Searched for on each call instead of stored, so inserting or removing other pages needs no index
// to be corrected. Gives -1 without a current page.
int CustomToolBox::currentIndex() const
{
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].get() == m_current)
            return static_cast<int>(i);
    }
    return -1;
}

QWidget* CustomToolBox::currentWidget() const
{
    return m_current ? m_current->widget : nullptr;
}

QWidget* CustomToolBox::widget(int index) const
{
    const Page* page = PageAt(index);
    return page ? page->widget : nullptr;
}

int CustomToolBox::indexOf(QWidget* widget) const
{
    if (widget == nullptr)
        return -1;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]->widget == widget)
            return static_cast<int>(i);
    }
    return -1;
}

// Forced, it opens the page; unforced, it toggles it. A page closed by toggling still becomes the
// current one, with its content hidden: unforced on open page 1 ends with currentChanged(1) and
// expandedChanged(1, false).
void CustomToolBox::setCurrentIndex(int index, bool forceSelect)
{
    Page* page = PageAt(index);
    if (page == nullptr)
        return;
    CustomToolBoxButton* button = page->button;
    const bool was = button->IsExpanded();
    if (forceSelect) {
        button->SetExpanded(true);
        // Must come before the early return: a click has already unchecked the button by the time
        // it arrives here, and this checks it again for a page that stays open.
        button->setChecked(true);
        if (was)
            return;
    } else {
        button->SetExpanded(!was);
        button->setChecked(!was);
    }
    // Exclusive: the page open before closes (the page being opened stays as just set).
    if (m_exclusive && m_current != nullptr && m_current != page) {
        m_current->widget->hide();
        m_current->button->SetExpanded(false);
        m_current->button->setChecked(false);
    }
    // Set before the signals, so a receiver asking for the current page gets the new one.
    m_current = page;
    page->widget->setVisible(button->IsExpanded());
    updateTabs();
    emit currentChanged(index);
    emit expandedChanged(index, button->IsExpanded());
}

void CustomToolBox::setCurrentWidget(QWidget* widget)
{
    const int index = indexOf(widget);
    if (index < 0) {
        LOG(WARNING) << "CustomToolBox::setCurrentWidget: widget not contained in tool box";
        return;
    }
    setCurrentIndex(index, true);
}

// Finds the page by the signal's sender, so it works only as a slot. If no page matches, the index
// stays -1 and setCurrentIndex ignores it. In exclusive mode the call is forced, so a click cannot
// close the open page; otherwise it toggles.
void CustomToolBox::_q_buttonClicked()
{
    Page* page = PageOf(sender());
    int index = -1;
    for (std::size_t i = 0; page != nullptr && i < m_pages.size(); ++i) {
        if (m_pages[i].get() == page)
            index = static_cast<int>(i);
    }
    setCurrentIndex(index, m_exclusive);
}

// Disabling the current page moves to the nearest enabled one, the later neighbour before the
// earlier at each distance: from page 2 of five the order is 3, 1, 4, 0. Enabling leaves the title
// widget alone until RefreshTitleWidgets next runs.
void CustomToolBox::setItemEnabled(int index, bool enabled)
{
    Page* page = PageAt(index);
    if (page == nullptr)
        return;
    page->button->setEnabled(enabled);
    if (enabled)
        return;
    if (page->title)
        page->title->setEnabled(false);
    if (page != m_current)
        return;
    const int pages = count();
    for (int step = 1; step < pages; ++step) {
        for (const int candidate : {index + step, index - step}) {
            const Page* other = PageAt(candidate);
            if (other != nullptr && other->button->isEnabled()) {
                setCurrentIndex(candidate, true);
                return;
            }
        }
    }
    // No other page is enabled, so the disabled page itself is kept open.
    setCurrentIndex(index, true);
}

bool CustomToolBox::isItemEnabled(int index) const
{
    const Page* page = PageAt(index);
    return page != nullptr && page->button->isEnabled();
}

void CustomToolBox::setItemText(int index, const QString& text)
{
    if (Page* page = PageAt(index))
        page->button->setText(text);
}

QString CustomToolBox::itemText(int index) const
{
    const Page* page = PageAt(index);
    return page ? page->button->text() : QString();
}

void CustomToolBox::setItemIcon(int index, const QIcon& icon)
{
    if (Page* page = PageAt(index))
        page->button->setIcon(icon);
}

QIcon CustomToolBox::itemIcon(int index) const
{
    const Page* page = PageAt(index);
    return page ? page->button->icon() : QIcon();
}

void CustomToolBox::setItemToolTip(int index, const QString& toolTip)
{
    if (Page* page = PageAt(index))
        page->button->setToolTip(toolTip);
}

QString CustomToolBox::itemToolTip(int index) const
{
    const Page* page = PageAt(index);
    return page ? page->button->toolTip() : QString();
}

void CustomToolBox::addWidgetTitleButton(QWidget* widget, int index)
{
    if (widget == nullptr)
        return;
    widget->setParent(this);
    Page* page = PageAt(index);
    if (page == nullptr)
        return;
    page->header->addWidget(widget);
    page->title = widget;
}

// Headers and contents are items of the same column, so the gap applies between all of them. The
// value is kept because RebuildLayout creates a new column.
void CustomToolBox::setSpacing(int spacing)
{
    m_spacing = spacing;
    m_pageLayout->setSpacing(spacing);
}

int CustomToolBox::getSpacing() const
{
    return m_spacing;
}

void CustomToolBox::SetCompat(bool exclusive)
{
    m_exclusive = exclusive;
    for (const std::unique_ptr<Page>& page : m_pages)
        page->button->SetToggle(!exclusive);
}

void CustomToolBox::itemInserted(int) {}

void CustomToolBox::itemRemoved(int) {}

bool CustomToolBox::event(QEvent* event)
{
    return QFrame::event(event);
}

void CustomToolBox::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
}

void CustomToolBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        updateTabs();
    QFrame::changeEvent(event);
}

// Gives each button its place, which it needs for its style option, and its background. With page
// 1 of four current, buttons 2 and 3 take the background colour of their own content, while 0 and
// 1 use the window role. It has to run again after a change of order, current page or style.
void CustomToolBox::updateTabs()
{
    bool afterCurrent = false;
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        Page& page = *m_pages[i];
        CustomToolBoxButton* button = page.button;
        button->SetIndex(static_cast<int>(i));
        if (afterCurrent) {
            QPalette palette = button->palette();
            palette.setColor(button->backgroundRole(),
                             page.widget->palette().color(page.widget->backgroundRole()));
            button->setPalette(palette);
            button->update();
        } else if (button->backgroundRole() != QPalette::Window) {
            button->setBackgroundRole(QPalette::Window);
            button->update();
        }
        // Updated after the button is handled, so the current page's own button does not count as
        // following it.
        afterCurrent = afterCurrent || &page == m_current;
    }
}

// Enables a title widget only while its page is expanded. Unpolishing and polishing makes the
// style work out its look again for the new state.
void CustomToolBox::RefreshTitleWidgets()
{
    for (const std::unique_ptr<Page>& page : m_pages) {
        if (page->title == nullptr)
            continue;
        page->title->setEnabled(page->button->IsExpanded());
        page->title->style()->unpolish(page->title);
        page->title->style()->polish(page->title);
    }
}

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
