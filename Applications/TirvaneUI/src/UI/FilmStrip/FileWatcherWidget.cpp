#include <TirvaneUI/UI/FilmStrip/FileWatcherWidget.h>

namespace Zelbor {
namespace Tirvane {

FileWatcherWidget::FileWatcherWidget(QWidget* parent) : QFrame(parent)
{
    qRegisterMetaType<BandPosition>("Tirvane::BandPosition");
}

FileWatcherWidget::~FileWatcherWidget() = default;

void FileWatcherWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    if (controller.expired())
        m_deleteEnabled = false;
}

void FileWatcherWidget::SetDeleteEnabled(bool enabled)
{
    m_deleteEnabled = enabled;
}

}  // namespace Tirvane
}  // namespace Zelbor
