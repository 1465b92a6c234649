#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QObject>
#include <QPointer>

class QWidget;

namespace Zelbor {
namespace Tirvane {

class IToolTipProvider;
class InfoTipWidget;

// Shows information tips over a view.
class TIRVANEUTIL_EXPORT IToolTip
{
public:
    virtual void showToolTip(IToolTipProvider* provider) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual ~IToolTip();
};

// Keeps at most one information tip alive over its owner (the workspace view): inside the owner's
// bottom-right corner, 30 pixels from its edges, closing after 12 seconds. While switched off it shows
// nothing. The wheel over the tip reaches the owner's HandleWheelEvent when the owner is a scalable view.
class TIRVANEUTIL_EXPORT ToolTipManager : public QObject, public virtual IToolTip
{
    Q_OBJECT

public:
    static constexpr int CLOSE_TIMEOUT_MS = 12000;

    explicit ToolTipManager(QWidget* owner);
    ~ToolTipManager() override;

    // Replaces the current tip by one of the provider; null only removes it.
    void showToolTip(IToolTipProvider* provider) override;
    // Switching off hides a visible tip (it stays alive).
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

    InfoTipWidget* CurrentTip() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_owner;
    QPointer<InfoTipWidget> m_tip;
    bool m_enabled = true;
};

}  // namespace Tirvane
}  // namespace Zelbor
