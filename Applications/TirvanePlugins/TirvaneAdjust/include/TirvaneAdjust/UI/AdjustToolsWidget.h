#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvaneUtil/UI/Tools/ToolWidget.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QWidget>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The adjust tool's panel. For now it holds only the tool's place in the panel stack: the sliders and
// the selection tools' buttons are still to come.
class TIRVANEADJUST_EXPORT AdjustToolsWidget : public QWidget,
                                               public ToolWidget,
                                               public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    explicit AdjustToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                               Qt::WindowFlags flags = Qt::WindowFlags());
    ~AdjustToolsWidget() override;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
