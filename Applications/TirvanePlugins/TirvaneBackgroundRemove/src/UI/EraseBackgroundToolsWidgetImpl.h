#pragma once

#include "UI/BackgroundChoice.h"

#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <QAction>
#include <QButtonGroup>
#include <QPointer>

#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
class ToolActivator;
namespace TirvaneBackgroundRemove {

class EdgeStep;
class PanelGuide;
class RemoveStep;
class SelectStep;
class StepMachine;

// The panel's state that its pages share.
class EraseBackgroundToolsWidget::Impl
{
public:
    explicit Impl(QWidget* panel);
    ~Impl();

    QPointer<ToolActivator> dragImageActivator;
    QPointer<ToolActivator> lassoActivator;
    QPointer<QAbstractButton> selectionButton;
    QPointer<QAbstractButton> edgeButton;
    QPointer<QAbstractButton> lassoButton;
    QButtonGroup backgroundGroup;
    // The background chosen on the removal page.
    BackgroundChoice background;
    bool stepChangeHandled = true;
    int previousStep = 0;
    bool effectEditing = false;
    // The anchor of each tip by its name; a guide that opened by itself silences the one of its page.
    std::map<std::string, QPointer<QWidget>> guideAnchors;
    QPointer<QAction> helpAction;
    bool anchorDisabledByGuide = false;
    bool autoSegmentationPending = false;
    // Where the automatic segmentation of the whole photo runs, off the interface thread.
    DocumentWork work;

    // The document the panel listens to for drawer events.
    std::weak_ptr<IWorkspaceController> registeredDocument;

    // The pages.
    std::unique_ptr<SelectStep> select;
    std::unique_ptr<EdgeStep> edge;
    std::unique_ptr<RemoveStep> remove;
    // Which page is shown, as the user and the document move it.
    std::unique_ptr<StepMachine> steps;
    std::unique_ptr<PanelGuide> guide;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
