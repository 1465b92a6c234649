#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/ProgressBar/ProgressBarWidgetType.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;

namespace Zelbor {
namespace Tirvane {

class IProgressBar;

// The editing window's choice of progress view: makes the view a tool asks for on
// SET_PROGRESS_BAR_WIDGET (a child of the document's view) and hands that view's controller to the open
// document; a panel that is its own view offers itself on SET_PROGRESS_BAR. Owns at most one view.
class TIRVANEUTIL_EXPORT ProgressBarController : public QObject, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    explicit ProgressBarController(QObject* parent = nullptr);
    ~ProgressBarController() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    // The view made last; null before the first dialog or compact view, and once it is gone.
    IProgressBar* GetCurrentProgressBar() const;

public slots:
    void OnSetProgressBarWidget(ProgressBarWidgetType type);
    void OnSetProgressBar(const IProgressBar* progressBar);

private:
    void DeleteCurrent();

    // The view is also a Qt child of the editing view, which may take it down first.
    IProgressBar* m_current = nullptr;
    QPointer<QWidget> m_currentWidget;
};

}  // namespace Tirvane
}  // namespace Zelbor
