#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvaneUtil/UI/Tools/ToolWidget.h>

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class ToolActivator;

namespace TirvaneText {

// The text tool's panel. For now it only switches the TEXT paint mode on when the tool is chosen, so that
// the document's texts and balloons can be selected, moved, turned, resized and edited on the scene.
class TIRVANETEXT_EXPORT TextToolsWidget : public QWidget, public ToolWidget
{
    Q_OBJECT

public:
    explicit TextToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());
    ~TextToolsWidget() override;

public slots:
    void OnCurrentToolsChanged(int index);

private:
    QPointer<ToolActivator> m_modeActivator;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
