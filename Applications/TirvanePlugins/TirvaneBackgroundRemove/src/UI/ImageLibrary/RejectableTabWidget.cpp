/*
 * A tab widget whose clicks can be refused: listeners of currentTabChanging decide through the
 * event, and currentTabChanged follows an actual change. It also fixes its own size to fit the
 * current page, on each tab change and when shown.
 */
#include <TirvaneBackgroundRemove/UI/ImageLibrary/RejectableTabWidget.h>

#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

RejectableTabWidget::RejectableTabWidget(QWidget* parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &RejectableTabWidget::OnAdjustTabWidgetSize);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // Swallows exactly one change, the one that a refused click still causes.
        if (m_skip) {
            m_skip = false;
            return;
        }
        emit currentTabChanged(index);
    });
    connect(tabBar(), &QTabBar::tabBarClicked, this, &RejectableTabWidget::OnBeforeTabIndexChanged);
}

RejectableTabWidget::~RejectableTabWidget() = default;

void RejectableTabWidget::OnBeforeTabIndexChanged(int index)
{
    ChangeEvent event;
    emit currentTabChanging(index, event);
    if (event.accepted) {
        m_skip = false;
        setCurrentIndex(index);
        return;
    }
    // The tab bar changes its tab itself after this click: swallow that change and go back afterwards.
    m_skip = index != currentIndex();
    // With tab 0 open and a refused click on tab 2, the bar's move to 2 is swallowed, then the
    // timer restores 0 once the click has been handled. Clicking the open tab sets no skip, since
    // no change would follow to clear it.
    const int kept = currentIndex();
    QTimer::singleShot(0, this, [this, kept] { setCurrentIndex(kept); });
}

void RejectableTabWidget::OnAdjustTabWidgetSize(int index)
{
    QWidget* page = widget(index);
    if (!page)
        return;
    page->adjustSize();
    tabBar()->adjustSize();
    const QSize pageSize = page->sizeHint().expandedTo(page->minimumSizeHint());
    const QSize barSize = tabBar()->sizeHint();
    // A 400x300 page with a 150x30 bar gives 400x330.
    setFixedSize(std::max(pageSize.width(), barSize.width()), pageSize.height() + barSize.height());
}

void RejectableTabWidget::showEvent(QShowEvent* event)
{
    QTabWidget::showEvent(event);
    OnAdjustTabWidgetSize(currentIndex());
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
