#include <TirvaneBorder/UI/BorderWidget.h>

#include <TirvaneBorder/IObjectsConnectorID.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/Utils/LoggedCall.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QLabel>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

BorderWidget::BorderWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), ToolWidget(DovizIded::IToolsId::Border, paintTool)
{
    setObjectName(QStringLiteral("BorderWidget"));
    modeActivator = new ToolActivator(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* title = new QLabel(tr("Borders"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    layout->addWidget(title);
    layout->addStretch(1);
    GetPaintTool()->AddControlToGroup(QPointer<QAbstractButton>(modeActivator.data()), PaintTools::BORDER);

    using Util::ObjectsConnector;
    ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::ACTIVATE_TOOL_WIDGET, this,
                                       SLOT(OnCurrentToolsChanged(int)));
    ObjectsConnector::registerEmitter(IObjectsConnectorID::SET_BORDER, this,
                                      "2setBorder(const DovizIded::BorderInfo&, bool)", false);
    ObjectsConnector::registerEmitter(IObjectsConnectorID::APPLY_BORDER, this, "2applyBorder()", false);
}

BorderWidget::~BorderWidget() = default;

void BorderWidget::OnCurrentToolsChanged(int toolId)
{
    if (toolId != DovizIded::IToolsId::Border)
        return;
    LoggedCall("Border panel: activation", [this] {
        if (modeActivator)
            modeActivator->click();
    });
}

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
