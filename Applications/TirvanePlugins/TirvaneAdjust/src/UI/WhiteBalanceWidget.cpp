/*
 * Turns a colour picked with the pipette into a white balance step of the document. The
 * constructor connects the pick to OnApplyWhiteBalance, which runs ApplyWhiteBalance through
 * AdjustPanelCall and reports a failure as throwEvent. ApplyWhiteBalance wraps the colour in
 * effect settings, sends them to the document's drawer as one painter run and tells the statistics
 * when a step was added. The drawer is reached through the workspace controller, so that must be
 * set before the first pick.
 */
#include <TirvaneAdjust/UI/WhiteBalanceWidget.h>

#include <TirvaneAdjust/UI/AdjustPanelCall.h>
#include <TirvaneAdjust/UI/Ui_WhiteBalanceWidget.h>

#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/UI/Pipette/PipetteButton.h>
#include <TirvaneUtil/Utils/Drawing/ColorConversion.h>
#include <TirvaneUtil/Utils/LoggedCall.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/EffectsPackageWithBrushSettings.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>
#include <EditCore/Effects/WhiteBalanceSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <EditCore/Tools/IToolsId.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QEvent>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

namespace {

constexpr int WHITE_BALANCE_PIPETTE = 1;
constexpr int WHITE_BALANCE_TIP_SIDES =
    InfoTipWidgetAbstract::AnchorBottom | InfoTipWidgetAbstract::AnchorLeft;
const QPoint WHITE_BALANCE_TIP_OFFSET(24, 33);

// A grey pick (a spot already neutral, or the panel itself under the pipette) corrects nothing: it would
// make a step that changes nothing. It does change the photo when the step shown is a white balance,
// which a new pick replaces.
bool BalancesNothing(const QColor& color, const DovizIded::IDovizIdedDrawer& drawer)
{
    // Grey means three equal channels: (128, 128, 128) goes on to the package check, while (128,
    // 128, 129) already counts as a correction.
    if (color.red() != color.green() || color.green() != color.blue())
        return false;
    return drawer.GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName() !=
           DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE;
}

}  // namespace

WhiteBalanceWidget::WhiteBalanceWidget(QWidget* parent) : QWidget(parent), m_ui(new Ui_WhiteBalanceWidget())
{
    // Has to come first, since the rest of the constructor works on the widgets it creates.
    m_ui->setupUi(this);

    PipetteWidgetInitializer initializer;
    initializer.type = WHITE_BALANCE_PIPETTE;
    initializer.previewPolicy = DovizIded::PreviewPolicy(1, 0, Proc::Color(0, 0, 0, 255), true);
    m_ui->pipetteButton->Initialize(std::move(initializer));

    // The leading 1 marks a slot and the leading 2 below a signal, the codes that Qt's SLOT and
    // SIGNAL macros add. The signatures are plain text to the compiler, so renaming either method
    // means changing its string too.
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::DRAWING_TOOL_CHANGED, this,
                                             "1OnDrawingToolChanged()", false);
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::THROW, this,
                                            "2throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)",
                                            false);

    connect(m_ui->pipetteButton, &PipetteButton::colorPicked, this, &WhiteBalanceWidget::OnApplyWhiteBalance);
    // Runs inside the click and is not queued, so whiteBalanceClicked has gone out before the
    // button's clicked signal returns.
    connect(
        m_ui->pipetteButton, &QAbstractButton::clicked, this,
        [this] {
            m_ui->pipetteButton->update();
            emit whiteBalanceClicked();
        },
        Qt::DirectConnection);

    m_infoTip = new InfoTipWidget(this, m_ui->pipetteButton, m_ui->infoTipButton, false, false);
    m_infoTip->anchorSides = WHITE_BALANCE_TIP_SIDES;
    m_infoTip->offset = WHITE_BALANCE_TIP_OFFSET;
    m_ui->infoTipButton->Setup(m_infoTip, false,
                               DovizIded::IToolsId::GetToolName(DovizIded::IToolsId::Adjust));
    m_ui->infoTipButton->SetStatisticToolName(
        DovizIded::IStatisticsEventHandler::VAL_HINT_NAME_WHITE_BALANCE);
}

WhiteBalanceWidget::~WhiteBalanceWidget()
{
    // Frees the holder of the pointers. The widgets are children of this widget and go later, in
    // the QWidget destructor.
    delete m_ui;
}

// The whole HTML text is the key for the translation. Changing it, even by a tab, makes existing
// translations miss, and the source text is shown instead.
QString WhiteBalanceWidget::GetDescription() const
{
    return QCoreApplication::translate(
        "WhiteBalanceWidget",
        "<html><head/><body>\t\t<style> Caption { font: bold 12px; } </style>\t\t<style> Text { font: 12px; "
        "} "
        "</style>\t\t<Caption>White balance<br/><br/></Caption>\t\t<Text>Click the color picker icon. Find a "
        "white or closest to white spot on your photo and click on it. White balance will be adjusted "
        "automatically.</Text>\t</body></html>");
}

std::string WhiteBalanceWidget::GetSettingsName() const
{
    return "WhilteBalanceToolTip";
}

void WhiteBalanceWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
}

InfoTipWidget* WhiteBalanceWidget::InfoTip() const
{
    return m_infoTip;
}

// The error handler emits throwEvent, which the constructor registered as a THROW emitter on the
// bus, so this widget shows no error of its own.
void WhiteBalanceWidget::OnApplyWhiteBalance(QColor color)
{
    AdjustPanelCall(
        "Applying the white balance", [&] { ApplyWhiteBalance(color); },
        [this](const boost::exception_ptr& error) {
            emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
        });
}

// Wraps the colour from the inside out: white balance settings, mask blender, effect package, and
// then the settings that carry the package name. BalancesNothing looks for that name when the next
// grey colour is picked.
void WhiteBalanceWidget::ApplyWhiteBalance(const QColor& color)
{
    using namespace DovizIded;
    const IEffectSettings::Ptr record(new WhiteBalanceSettings(Color::fromQColor(color)));
    SettingsEffectMaskBlender blender;
    blender.SetEffectImpl(record, true);
    blender.UseSelection = true;
    blender.WholeImageWithoutSelection = true;
    EffectsSettings settings;
    settings.GetEffects().push_back(IEffectSettings::Ptr(new EffectsPackageWithBrushSettings(blender)));
    settings.GetPackage().SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE);

    // The shared pointer keeps the document alive until this method returns, whatever happens to
    // it during the run.
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(true);
    const SP<IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    // Checked before PaintStart, so that a pick without effect leaves no open run to end.
    if (BalancesNothing(color, *drawer))
        return;
    // Compared after the run: 4 steps before and 5 after count as applied, while 4 and 4 end the
    // method without a statistics event.
    const unsigned before = drawer->GetStepCount();
    // The run follows no mouse stroke, so it starts and stops at MAX_POS instead of a real point.
    drawer->PaintStart(IDovizIdedDrawerPainter::MAX_POS, IDovizIdedDrawerPainter::MAX_POS);
    try {
        drawer->PaintEffect(settings, true);
        drawer->PaintStop(IDovizIdedDrawerPainter::MAX_POS, IDovizIdedDrawerPainter::MAX_POS, false);
    } catch (...) {
        // The run ends here whatever failed; the failure itself goes on to the window.
        LoggedCall("Ending the white-balance run", [&] { drawer->Cancel(true); });
        // Passes on the original exception, so that the reported error is the cause of the
        // failure, and skips the statistics below.
        throw;
    }
    // A final render that failed reached the window as a throw event and left no step to count.
    if (drawer->GetStepCount() <= before)
        return;
    // The handler is optional. Without one the step stands and nothing is tracked.
    if (IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler())
        statistics->TrackOnceEventString(
            IStatisticsEventHandler::NAME_WHITE_BALANCE + IStatisticsEventHandler::SUFFIX_APPLIED,
            ParamListString());
}

void WhiteBalanceWidget::OnDrawingToolChanged()
{
    m_ui->pipetteButton->Discard();
}

// GetDescription needs no refresh here, since it translates at each call.
void WhiteBalanceWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
