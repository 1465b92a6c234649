#include <TirvaneCollage/IObjectsConnectorID.h>
#include <TirvaneCollage/UI/CollageToolWidget.h>

#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

CollageToolWidget::CollageToolWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QWidget(parent, flags), ToolWidget(DovizIded::IToolsId::Collage, paintTool)
{
    setObjectName(QStringLiteral("CollageToolWidget"));
    modeActivator = new ToolActivator(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto* title = new QLabel(tr("Collage"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    layout->addWidget(title);
    layoutButton = new QPushButton(tr("Two Cells"), this);
    layoutButton->setObjectName(QStringLiteral("presetTwoCells1"));
    layoutButton->setToolTip(tr("Two photographs, one above the other"));
    layout->addWidget(layoutButton);
    applyButton = new QPushButton(tr("Apply"), this);
    applyButton->setObjectName(QStringLiteral("applyToolButton"));
    layout->addWidget(applyButton);
    layout->addStretch(1);

    GetPaintTool()->AddControlToGroup(QPointer<QAbstractButton>(modeActivator.data()), PaintTools::COLLAGE);

    connect(layoutButton, &QPushButton::clicked, this, [this] { emit setCollage(TwoCellsLayout(), true); });
    connect(applyButton, &QPushButton::clicked, this, [this] { emit applyCollage(); });

    using Util::ObjectsConnector;
    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerReceiver(Int::ACTIVATE_TOOL_WIDGET, this, SLOT(OnCurrentToolsChanged(int)));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::SET_COLLAGE, this,
                                      "2setCollage(const DovizIded::CollageInfo&, bool)", false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::APPLY_COLLAGE, this, "2applyCollage()", false);
    ObjectsConnector::registerReceiver(
        IObjectsConnectorID::SEND_STATISTICS_COLLAGE, this,
        "1OnSendStatisticsCollage(const std::string&, const DovizIded::ParamListString&)", false);
}

CollageToolWidget::~CollageToolWidget() = default;

DovizIded::CollageInfo CollageToolWidget::TwoCellsLayout()
{
    DovizIded::CollageInfo info(DovizIded::IToolsId::Collage);
    info.name = "TwoCells1";
    auto& layout = info.RenderingSettings();
    layout.Rows = 2;
    layout.Cols = 2;
    layout.CellWidth = 1632;
    layout.Width = 0.2;
    layout.Radius = 0.1;
    layout.Color = Proc::Color(255, 255, 255, 255);
    layout.Cells = {{0, 1}, {2, 3}};
    layout.Items.resize(2);
    return info;
}

void CollageToolWidget::OnCurrentToolsChanged(int toolId)
{
    if (toolId != DovizIded::IToolsId::Collage)
        return;
    LoggedCall("Collage panel: activation", [this] {
        if (modeActivator)
            modeActivator->click();
    });
}

void CollageToolWidget::OnSendStatisticsCollage(const std::string& name,
                                                const DovizIded::ParamListString& parameters)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    DovizIded::IStatisticsEventHandler* statistics =
        document ? document->GetStatisticsEventHandler() : nullptr;
    if (statistics)
        statistics->TrackEventString(name, parameters);
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
