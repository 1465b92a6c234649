#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPointer>

namespace Zelbor {
namespace Tirvane {

// An exclusive button group in which clicking the checked button unchecks it by falling back to the
// default button. currentButtonChanged tells the id of the button that is the choice after a click.
class TIRVANEUTIL_EXPORT UncheckableButtonGroup : public QButtonGroup
{
    Q_OBJECT

public:
    UncheckableButtonGroup(QPointer<QAbstractButton> defaultButton, QObject* parent, int id);

signals:
    void currentButtonChanged(int id);

private:
    void OnPressed(QAbstractButton* button);
    void OnClicked(QAbstractButton* button);

    QPointer<QAbstractButton> m_defaultButton;
    bool m_wasCheckedOnPress = false;
};

}  // namespace Tirvane
}  // namespace Zelbor
