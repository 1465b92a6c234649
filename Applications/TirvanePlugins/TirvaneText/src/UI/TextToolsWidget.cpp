#include <TirvaneText/UI/TextToolsWidget.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/Utils/LoggedCall.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

TextToolsWidget::TextToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent,
                                 Qt::WindowFlags flags)
    : QWidget(parent, flags), ToolWidget(DovizIded::IToolsId::Text, paintTool)
{
    setObjectName(QStringLiteral("TextToolsWidget"));
    m_modeActivator = new ToolActivator(this);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    GetPaintTool()->AddControlToGroup(QPointer<QAbstractButton>(m_modeActivator.data()), PaintTools::TEXT);
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::ACTIVATE_TOOL_WIDGET, this,
                                             SLOT(OnCurrentToolsChanged(int)));
}

TextToolsWidget::~TextToolsWidget() = default;

void TextToolsWidget::OnCurrentToolsChanged(int index)
{
    if (index != DovizIded::IToolsId::Text)
        return;
    LoggedCall("Text panel: activation", [this] { m_modeActivator->click(); });
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
