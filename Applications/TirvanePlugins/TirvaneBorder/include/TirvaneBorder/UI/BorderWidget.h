#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <TirvaneUtil/UI/Tools/ToolWidget.h>

#include <EditCore/Shapes/BorderInfo.h>

#include <QPointer>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {

class ToolActivator;

namespace TirvaneBorder {

// The border tool's panel. It activates the BORDER mode when the tool becomes current and sends the
// border records (SET_BORDER) and the apply request (APPLY_BORDER) to the drawing tool.
class TIRVANEBORDER_EXPORT BorderWidget : public QWidget, public ToolWidget
{
    Q_OBJECT

public:
    BorderWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~BorderWidget() override;

signals:
    void setBorder(const DovizIded::BorderInfo& info, bool changeFinished);
    void applyBorder();

public slots:
    void OnCurrentToolsChanged(int toolId);

private:
    QPointer<ToolActivator> modeActivator;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
