#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QFrame>

namespace Zelbor {
namespace Tirvane {

// Where the thumbnail band goes; 1 is the band under the editing window.
enum BandPosition : int
{
    BandPositionNone = 0,
    BandPositionBottom = 1,
};

// The film-strip control of the bottom bar: follows the open document, says whether the current file may
// be deleted from the strip and asks the window to show or remove the thumbnail band.
class TIRVANEUI_EXPORT FileWatcherWidget : public QFrame, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    explicit FileWatcherWidget(QWidget* parent = nullptr);
    ~FileWatcherWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    void SetDeleteEnabled(bool enabled);
    bool IsDeleteEnabled() const { return m_deleteEnabled; }

signals:
    void showBand(bool visible, Tirvane::BandPosition pos);

private:
    bool m_deleteEnabled = false;
};

}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::BandPosition)
