#include <TirvaneUI/UI/ToolBoxStyle.h>

#include <QApplication>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBox>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace Action {

namespace {
// A style the widget owns, so it goes with the widget.
void ToolBoxStyleGive(QWidget* widget, const QString& name)
{
    QStyle* style = QStyleFactory::create(name);
    if (style == nullptr)
        return;
    style->setParent(widget);
    widget->setStyle(style);
}
}  // namespace

void parseToolBoxes(QWidget* root)
{
    if (root == nullptr)
        return;
    const QString applicationStyle = QApplication::style()->objectName();
    for (QToolBox* toolBox : root->findChildren<QToolBox*>()) {
        ToolBoxStyleGive(toolBox, QStringLiteral("Fusion"));
        for (QSlider* slider : toolBox->findChildren<QSlider*>())
            ToolBoxStyleGive(slider, applicationStyle);
    }
}

}  // namespace Action
}  // namespace Tirvane
}  // namespace Zelbor
