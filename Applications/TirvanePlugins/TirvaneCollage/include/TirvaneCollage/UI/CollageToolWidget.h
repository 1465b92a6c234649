#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <TirvaneUtil/UI/Tools/ToolWidget.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Shapes/CollageInfo.h>
#include <EditCore/Statistics/ParamListString.h>

#include <QPointer>
#include <QWidget>

#include <string>

class QPushButton;

namespace Zelbor {
namespace Tirvane {

class ToolActivator;

namespace TirvaneCollage {

// The collage tool's panel: a layout to start a collage with and Apply. It activates the COLLAGE mode
// when the tool becomes current, sends the chosen layout (SET_COLLAGE, finished) and the apply request
// (APPLY_COLLAGE) to the drawing tool, and passes the cell popup's usage events on to the document.
class TIRVANECOLLAGE_EXPORT CollageToolWidget : public QWidget,
                                                public ToolWidget,
                                                public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    CollageToolWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~CollageToolWidget() override;

    // The layout of two cells one above the other ("TwoCells1": a 2 x 2 grid of 1632 pixels).
    static DovizIded::CollageInfo TwoCellsLayout();

signals:
    void setCollage(const DovizIded::CollageInfo& info, bool changeFinished);
    void applyCollage();

public slots:
    void OnSendStatisticsCollage(const std::string& name, const DovizIded::ParamListString& parameters);
    void OnCurrentToolsChanged(int toolId);

private:
    QPointer<ToolActivator> modeActivator;
    QPushButton* layoutButton = nullptr;
    QPushButton* applyButton = nullptr;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
