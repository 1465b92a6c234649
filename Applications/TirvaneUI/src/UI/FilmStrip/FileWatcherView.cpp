#include <TirvaneUI/UI/FilmStrip/FileWatcherView.h>

#include <QBoxLayout>

namespace Zelbor {
namespace Tirvane {

FileWatcherView::FileWatcherView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fileWatcherView"));
}

FileWatcherView::~FileWatcherView() = default;

void FileWatcherView::Setup(Orientation orientation)
{
    m_orientation = orientation;
    delete layout();
    auto* box =
        new QBoxLayout(orientation == Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
}

}  // namespace Tirvane
}  // namespace Zelbor
