#pragma once

#include <TirvaneUtil/DrawingTools/CompareType.h>
#include <TirvaneUtil/DrawingTools/ToolActivator.h>
#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/Hotkey/SpecialHotkeyHelper.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QPointer>
#include <QString>
#include <QToolButton>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;
class IPaintToolsRegistrator;

// The control of compare before and after. It registers its compare paint mode with the switchboard
// and switches it on and off: the overlay button while it is held (by mouse or by B without modifiers),
// the side-by-side button while it is checked. The side-by-side compare also ends on a new document, a
// session save, the use of any other window control and a failed build of its tool. While a compare
// runs it is announced on the bus and the view's drag tips are off. Nothing leaves its slots: a failure
// of the switchboard is logged.
//
// Asked for while a tool's long work runs on the document, a compare would build its drawing tool from the
// document the work holds, and the window would wait for the work with nothing shown. It is kept for the
// work's end instead (ActionsAfterWork, whose line over the canvas says so at once), and opens then if
// it is still asked for: the overlay button still held, the side-by-side button still on. Let go or turned
// off before the end, nothing opens.
class TIRVANEUTIL_EXPORT CompareButton : public QToolButton, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    explicit CompareButton(QWidget* parent = nullptr);
    ~CompareButton() override;

    // std::invalid_argument when the paint tool or the registrator is missing.
    void Initialize(CompareType type, const std::weak_ptr<IPaintTool>& paintTool,
                    const std::weak_ptr<IPaintToolsRegistrator>& registrator);

    // Ends a held overlay compare first.
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    // The paint mode of a compare type; std::invalid_argument for an unknown type.
    static const std::string& PaintModeOf(CompareType type);
    // What the line over the canvas says while a compare of the type waits for the current work.
    static QString WaitingText(CompareType type);
    // Whether the compare asked for waits for the current work to end.
    bool IsWaitingForWork() const { return m_waitsForWork; }

signals:
    void dragTipsEnabled(bool enabled);
    void compareIsActivated(bool active, Tirvane::CompareType type);
    void setWorkspaceFocus(bool focus);

public slots:
    void OnActivated();
    void OnDeactivated();
    void OnOverlay(SpecialHotkeyHelper::HotkeyID id, bool active);
    void OnCompareIsActivated(bool active, Tirvane::CompareType type);

private:
    // Visible, enabled and with a live switchboard.
    std::shared_ptr<IPaintTool> UsablePaintTool() const;
    // Keeps the compare for the end of the work that runs, if one does; true when it did.
    bool KeepForWorkEnd();
    // The kept compare at the work's end: opened if still asked for.
    void OpenAfterWork();

    // The key of the kept overlay compare, the side-by-side one's after it: asked again during the same
    // work, a compare is kept once.
    static constexpr int AFTER_WORK_KEY = 200;

    std::weak_ptr<IPaintTool> m_paintTool;
    QPointer<ToolActivator> m_activator;
    std::string m_savedMode;
    CompareType m_type = CompareOverlay;
    std::unique_ptr<SpecialHotkeyGuard> m_hotkeyGuard;
    bool m_waitsForWork = false;
};

}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::CompareType)
