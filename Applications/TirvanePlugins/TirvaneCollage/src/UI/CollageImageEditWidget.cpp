/*
 * Pops up a small editor at the cursor for one collage picture and turns its buttons and slider
 * into signals. It changes no picture itself: rotation, flip, enhancement, scale and removal are
 * requests for whoever is connected. The slider is loaded from the record each time the popup is
 * shown. Enhancement, rotation and flip are also reported as usage events through sendStatistics.
 */
#include "Ui_CollageImageEditWidget.h"

#include <TirvaneCollage/IObjectsConnectorID.h>
#include <TirvaneCollage/UI/CollageImageEditWidget.h>

#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Utils/Helpers.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Dialogs/AlertBox.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QShowEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

namespace {

constexpr double SIZE_MINIMUM = 1.0;
constexpr double SIZE_MAXIMUM = 2.0;
constexpr int POSITION_MINIMUM = 100;
constexpr int POSITION_MAXIMUM = 200;

}  // namespace

CollageImageEditWidget::CollageImageEditWidget(const DovizIded::TranscalableImageInfo& record,
                                               QWidget* parent)
    : QWidget(parent, Qt::BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui(std::make_unique<Ui_CollageImageEditWidget>()),
      record(record)
{
    // The popup type lets Qt close the window on a click outside it.
    setWindowFlag(Qt::Popup);
    ui->setupUi(this);

    // The caption is a word a user reads.
    ui->sizeSlider->setAccessibleName(tr("Size"));
    ui->sizeSlider->SetPercentMode(true);
    ui->sizeSlider->Initialize(POSITION_MINIMUM, SIZE_MINIMUM, POSITION_MAXIMUM, SIZE_MAXIMUM,
                               POSITION_MINIMUM);

    connect(ui->buttonAutoEnhance, &QPushButton::clicked, this, [this] { emit applyAutoEnhance(); });
    connect(ui->rotateRightButton, &QToolButton::clicked, this, [this] { emit applyRotate(true); });
    connect(ui->rotateLeftButton, &QToolButton::clicked, this, [this] { emit applyRotate(false); });
    connect(ui->flipHorButton, &QToolButton::clicked, this, [this] { emit applyFlip(true); });
    connect(ui->flipVerButton, &QToolButton::clicked, this, [this] { emit applyFlip(false); });
    connect(ui->buttonDeleteRudid, &QPushButton::clicked, this, &CollageImageEditWidget::OnResetImage);
    // While the slider moves, the scale is sent as unfinished; the signal below sends the final
    // one, so a receiver can tell a preview from a completed change.
    connect(ui->sizeSlider, &AbstractSliderWidget::valueChanging, this,
            [this](int) { OnChangeScaling(false); });
    connect(ui->sizeSlider, &AbstractSliderWidget::valueChangeFinished, this,
            [this] { OnChangeScaling(true); });

    // The leading 2 is Qt's mark for a signal in a textual signature. The compiler does not check
    // this text, so it has to be changed together with the signal.
    Util::ObjectsConnector::registerEmitter(
        IObjectsConnectorID::SEND_STATISTICS_COLLAGE, this,
        "2sendStatistics(const std::string&, const DovizIded::ParamListString&)", false);

    // Before the cell's connections: the event goes out first.
    using Statistics = DovizIded::IStatisticsEventHandler;
    connect(this, &CollageImageEditWidget::applyAutoEnhance, this,
            [this] { SendStatistics(Statistics::NAME_COLLAGE_MAGIC_ENHANCE); });
    // The direction is dropped here: left and right turns are reported as the same event, and so
    // are both flips below.
    connect(this, &CollageImageEditWidget::applyRotate, this,
            [this] { SendStatistics(Statistics::NAME_EFFECT_ROTATE + Statistics::SUFFIX_APPLIED); });
    connect(this, &CollageImageEditWidget::applyFlip, this,
            [this] { SendStatistics(Statistics::NAME_EFFECT_FLIP + Statistics::SUFFIX_APPLIED); });
}

CollageImageEditWidget::~CollageImageEditWidget() = default;

void CollageImageEditWidget::SendStatistics(const std::string& name)
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    emit sendStatistics(name, {{Statistics::KEY_LAUNCH_MODE, Statistics::VAL_LAUNCH_MODE_COLLAGE}});
}

void CollageImageEditWidget::UpdateUI()
{
    // The scale may have changed since the popup was last open, so it is read from the record
    // again.
    ui->sizeSlider->SetValue(record.RenderingSettings().Scale);
    setEnabled(true);
}

void CollageImageEditWidget::OnChangeScaling(bool isFinished)
{
    // Takes the value from the slider, in the unit UpdateUI sets, and not from the signal's
    // integer argument.
    emit changeScaling(isFinished, ui->sizeSlider->GetValue());
}

void CollageImageEditWidget::OnResetImage()
{
    Util::AlertBox box(Util::AlertBox::Question, tr("Attention"),
                       tr("Would you like to remove picture from collage?"),
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, GetMainWindow());
    // Only Yes asks for the removal; No and Cancel leave the picture in the collage.
    if (StyleAlertBox(box, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel)() ==
        QMessageBox::Yes)
        emit resetImage();
}

void CollageImageEditWidget::showEvent(QShowEvent* event)
{
    // Position and controls are set before the base class handles the event, so the popup opens at
    // the cursor with the record's scale.
    move(QCursor::pos());
    UpdateUI();
    QWidget::showEvent(event);
}

void CollageImageEditWidget::keyPressEvent(QKeyEvent*)
{
    // Whichever key arrives here closes the popup and is not passed to the base class. A key that
    // a focused child accepts does not get this far.
    if (isVisible())
        hide();
}

void CollageImageEditWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
