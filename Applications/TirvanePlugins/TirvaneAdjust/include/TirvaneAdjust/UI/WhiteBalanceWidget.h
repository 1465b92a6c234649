#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Events/ICoreEventHandler.h>

#include <QColor>
#include <QWidget>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

class InfoTipWidget;

namespace TirvaneAdjust {

class Ui_WhiteBalanceWidget;

// Corrects the white balance of the image from one colour: the user presses the pipette, picks a spot
// that should be white, and the picked colour is painted as the white-balance effect in the white-balance
// package, one step per pick. Nothing leaves its slots: without a document a pick does nothing, other
// failures go out over THROW.
class TIRVANEADJUST_EXPORT WhiteBalanceWidget : public QWidget,
                                                public virtual IWorkspaceUser,
                                                public IToolTipProvider
{
    Q_OBJECT

public:
    explicit WhiteBalanceWidget(QWidget* parent = nullptr);
    ~WhiteBalanceWidget() override;

    // The procedure, for the info tip, whose do-not-show-again state is kept under "WhilteBalanceToolTip".
    QString GetDescription() const override;
    std::string GetSettingsName() const override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    InfoTipWidget* InfoTip() const;

signals:
    // The pipette button was clicked, before any colour is picked.
    void whiteBalanceClicked();
    void throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent& event);

public slots:
    void OnApplyWhiteBalance(QColor color);
    // The paint mode changed: an open screen pipette closes.
    void OnDrawingToolChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void ApplyWhiteBalance(const QColor& color);

    Ui_WhiteBalanceWidget* m_ui;
    InfoTipWidget* m_infoTip = nullptr;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
