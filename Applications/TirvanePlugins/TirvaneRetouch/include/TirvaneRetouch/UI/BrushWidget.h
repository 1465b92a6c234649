#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>
#include <TirvaneRetouch/UI/IControlPane.h>

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QSpacerItem;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {

// The pane of an item's paint modes: one push button per mode, centred in a row. A button is named by its
// mode in lower case and typed as eraser or brush; the clicked button becomes the active one.
class TIRVANERETOUCH_EXPORT BrushWidget : public IControlPane
{
    Q_OBJECT

public:
    using ModeNames = std::vector<std::reference_wrapper<const std::string>>;

    // At least one mode name, in display order.
    explicit BrushWidget(const ModeNames& modes);
    ~BrushWidget() override;

    std::vector<QPointer<QAbstractButton>> GetButtons() const override;
    QPointer<QAbstractButton> GetActiveControl() const override;
    void ActivateCurrentControl() override;
    void ResetActiveControl() override;
    void UpdateNames() override;

protected:
    void changeEvent(QEvent* event) override;

    QGridLayout* m_gridLayout = nullptr;
    QSpacerItem* m_leftSpacer = nullptr;
    QFrame* m_container = nullptr;
    QSpacerItem* m_rightSpacer = nullptr;
    std::vector<QPointer<QAbstractButton>> m_buttons;
    QPointer<QAbstractButton> m_activeButton;

private:
    void RetranslateForm();
};

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
