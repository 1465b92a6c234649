#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/UI/ProgressBar/IProgressBar.h>

#include <QDialog>

class QLabel;
class QProgressBar;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

class ProgressController;

// A small frameless progress bar with its percentage and Cancel that floats over the bottom edge of its
// parent (the editing view) while a tool's operation runs. The style sheet may shift its place with the
// properties offsetX and offsetY and choose its look per tool through the dynamic property "ToolName".
// Cancel and Escape ask to stop; the bar stays until the run's end arrives.
class TIRVANEUTIL_EXPORT CompactProgressBar : public QDialog, public IProgressBar
{
    Q_OBJECT
    Q_PROPERTY(int offsetX MEMBER m_offsetX)
    Q_PROPERTY(int offsetY MEMBER m_offsetY)

public:
    explicit CompactProgressBar(QWidget* parent);
    ~CompactProgressBar() override;

    void OnStarted() override;
    void OnFinished(Core::NotifyEvent event) override;
    void SetValue(int percent) override;
    SP<Core::IProgressController> GetProgressController() const override;
    // Shrinks the bar to one pixel; it stays open until the run ends.
    void Close() override;

    void SetXOffset(int offset) { m_offsetX = offset; }

public slots:
    void OnCancelProgress();
    void OnChangeTool(int id);
    void reject() override;

signals:
    void getToolId(int& id);

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetupUi();
    void Place();

    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressLabel = nullptr;
    QToolButton* m_cancel = nullptr;
    SP<ProgressController> m_controller;
    bool m_cancelled = false;
    int m_offsetX = 0;
    int m_offsetY = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
