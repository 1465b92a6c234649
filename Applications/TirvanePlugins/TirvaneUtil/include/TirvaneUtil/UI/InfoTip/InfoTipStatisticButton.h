#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Statistics/ParamListString.h>

#include <QAction>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

#include <string>

namespace Zelbor {
namespace Tirvane {

class InfoTipWidget;

// The info button of a panel: a click shows its tip (whatever the user's don't-show choice) and reports
// the statistics event; a matching action is offered in the Help menu while the button is visible, and is
// enabled with it.
class TIRVANEUTIL_EXPORT InfoTipStatisticButton : public QPushButton
{
    Q_OBJECT

public:
    explicit InfoTipStatisticButton(QWidget* parent = nullptr);
    ~InfoTipStatisticButton() override;

    void Setup(QPointer<InfoTipWidget> tip, bool addToHelpMenu, const std::string& statisticName);
    void SetStatisticToolName(const std::string& name);
    QAction* HelpAction() const;

signals:
    void trackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void addAction(QAction* action);
    void removeAction(QAction* action);
    void tryShowInfoTip();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::string m_statisticToolName;
    QMetaObject::Connection m_clickConnection;
    QPointer<QAction> m_helpAction;
    bool m_addToHelpMenu = true;
};

}  // namespace Tirvane
}  // namespace Zelbor
