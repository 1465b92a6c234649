#include <TirvaneUI/UI/Demo/DemoModeController.h>

#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <ImageQt/ImageTools/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Zelbor {
namespace Tirvane {

DemoModeController::DemoModeController(QWidget*, WorkspaceWindow* window, const QString& photoPath)
{
    if (window) {
        m_panel = new QFrame(window);
        m_panel->setObjectName(QStringLiteral("demoPanel"));
        auto* row = new QHBoxLayout(m_panel);
        auto* text = new QLabel(tr("Try the tools on the demo photo."), m_panel);
        text->setTextFormat(Qt::PlainText);
        auto* skip = new QPushButton(tr("Skip"), m_panel);
        skip->setObjectName(QStringLiteral("demoSkipButton"));
        auto* finish = new QPushButton(tr("Finish"), m_panel);
        finish->setObjectName(QStringLiteral("demoFinishButton"));
        row->addWidget(text);
        row->addWidget(skip);
        row->addWidget(finish);
        connect(skip, &QPushButton::clicked, this, [this] { End(true); });
        connect(finish, &QPushButton::clicked, this, [this] { End(false); });
        m_panel->adjustSize();
        m_panel->move((window->width() - m_panel->width()) / 2, 0);
        m_panel->show();
        m_panel->raise();
    }

    Util::ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::OPEN_FILE_IMAGE_DROP, this,
                                            "2openImage(const QPixmap&)");
    QFile photo(photoPath);
    if (photo.open(QIODevice::ReadOnly))
        emit openImage(RudidUtil::ImageUtils::LoadPixmap(photo.readAll()));
}

DemoModeController::~DemoModeController()
{
    delete m_panel.data();
}

void DemoModeController::End(bool leftEarly)
{
    if (m_panel)
        m_panel->hide();
    emit deactivateDemoMode(leftEarly);
}

void DemoModeController::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
}

}  // namespace Tirvane
}  // namespace Zelbor
