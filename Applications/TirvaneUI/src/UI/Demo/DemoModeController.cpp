/*
 * Runs a guided tour over the main window from steps read out of a JSON config. The constructor
 * builds the tip panel and the dimming overlay, opens a demo photo through the objects bus,
 * remembers the resulting document and sets up the first step. From then on the panel's finishStep
 * signal drives the tour: OnFinishAction clicks the step's closing control, moves the index and
 * calls ConfigureTip, or ends the tour. The index counts from zero, and one outside the step list
 * makes ConfigureTip do nothing to the panel.
 */
#include <TirvaneUI/UI/Demo/DemoModeController.h>

#include <TirvaneUI/UI/Demo/DemoWidget.h>
#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUtil/UI/WindowDimmer/RectItemWidget.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/Position.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AutoEnhanceSettings.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <FormatInfo/Config/BaseConfig.h>
#include <FormatInfo/Config/IParserConfigBase.h>
#include <FormatInfo/Serialization/ISerializer.h>
#include <FormatInfo/Serialization/ISerializerCollection.h>

#include <ImageQt/ImageTools/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/JsonException.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>

#include <glog/logging.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>

namespace Zelbor {
namespace Tirvane {

namespace {

const std::string CONFIG_FILENAME = "Demo-utf8-rudid.json";
const std::string RESOURCE_SUBFOLDER = "TirvaneUI";

const std::string ITEMS = "items";
const std::string HIGHLIGHT_NAME = "highlight";
const std::string ANCHOR_TO_NAME = "anchorTo";
const std::string ANCHOR_TO_POS = "anchorToPosition";
const std::string TIP_POS = "tipPosition";
const std::string SHOW_GIF = "showGif";
const std::string START_CLICK_NAME = "startClick";
const std::string FINISH_CLICK_NAME = "finishClick";
const std::string MARGINS = "margins";

const QColor BACKGROUND_COLOR(22, 40, 63, 200);
const QColor HIGHLIGHT_COLOR(QStringLiteral("#00C4FF"));
const QColor HIGHLIGHT_FILL_COLOR(0, 196, 255, 38);
constexpr int HIGHLIGHT_WIDTH = 1;
constexpr double AUTO_ENHANCE_AMOUNT = 100.0;

// Never returns, so the parser can use the items collection right after its null check.
[[noreturn]] void ThrowConfigError(const char* text)
{
    Core::JsonException error;
    error << Core::JsonException::TagParseError(text);
    BOOST_THROW_EXCEPTION(AddStack(error));
}

// A missing key reads as an empty string, which the code further on takes as "not set".
QString ReadText(const RudidUtil::ISerializer& node, const std::string& key)
{
    return QString::fromStdString(node.ReadString(key, std::string()));
}

// Fills the caller's vector through a reference, so that vector must outlive the parser.
class DemoConfigParser : public RudidUtil::Config::IParserConfigBase
{
public:
    explicit DemoConfigParser(std::vector<DemoModeController::StepSettings>& steps) : m_steps(steps) {}

    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override
    {
        m_steps.clear();
        // A null serializer and a missing items node end in the same error. An empty list is
        // accepted and yields a tour without steps.
        const SP<const RudidUtil::ISerializerCollection> items =
            serializer && serializer->Has(ITEMS) ? serializer->GetCollection(ITEMS)
                                                 : SP<const RudidUtil::ISerializerCollection>();
        if (!items)
            ThrowConfigError("Not all required nodes are found in config: items must exist.");
        for (std::size_t index = 0; index < items->Count(); ++index) {
            const SP<const RudidUtil::ISerializer> item = items->At(index);
            DemoModeController::StepSettings step;
            step.highlightName = ReadText(*item, HIGHLIGHT_NAME);
            step.anchorName = ReadText(*item, ANCHOR_TO_NAME);
            step.positions.anchorSide = DemoModeController::ParsePosition(ReadText(*item, ANCHOR_TO_POS));
            step.positions.widgetSide = DemoModeController::ParsePosition(ReadText(*item, TIP_POS));
            step.showGif = item->ReadBool(SHOW_GIF, false);
            step.startClick = ReadText(*item, START_CLICK_NAME);
            step.finishClick = ReadText(*item, FINISH_CLICK_NAME);
            step.margins = ReadText(*item, MARGINS);
            // Only the anchor and the two positions are required; the highlight, the clicks, the
            // margins and the GIF flag may be left out of a step. A position mask of 0 counts as
            // not given.
            if (step.anchorName.isEmpty() || step.positions.anchorSide == 0 || step.positions.widgetSide == 0)
                ThrowConfigError(
                    "Not all required nodes are found in config: anchor and all positions must be specified.");
            m_steps.push_back(step);
        }
    }

private:
    std::vector<DemoModeController::StepSettings>& m_steps;
};

// Appends an item for each named descendant of root; false at the first name that is empty or not found
// (the items appended before it stay).
bool FillWithWidgetsFromList(const QStringList& names, std::vector<std::unique_ptr<IRectItem>>& items,
                             QWidget* root)
{
    for (const QString& name : names) {
        QWidget* widget = name.isEmpty() || !root ? nullptr : root->findChild<QWidget*>(name);
        if (!widget)
            return false;
        items.push_back(std::make_unique<RectItemWidget>(widget));
    }
    return true;
}

}  // namespace

std::vector<DemoModeController::StepSettings> DemoModeController::ReadSteps(const std::string& folder,
                                                                           const std::string& file)
{
    std::vector<StepSettings> steps;
    DemoConfigParser parser(steps);
    RudidUtil::Config::BaseConfig().Parse(parser, folder, file, true);
    return steps;
}

// Combines position names separated by "|" into one mask. Spaces around a name are trimmed, and an
// empty text gives 0, which the config parser rejects.
int DemoModeController::ParsePosition(const QString& text)
{
    int mask = 0;
    for (const QString& part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        mask |= static_cast<int>(PositionFromString(part.trimmed()));
    return mask;
}

DemoModeController::DemoModeController(QWidget* view, WorkspaceWindow* window, const QString& photoPath)
    : m_steps(ReadSteps(RESOURCE_SUBFOLDER, CONFIG_FILENAME)), m_window(window), m_view(view)
{
    // The panel takes the number of steps, so the config has to be read before this point; the
    // initializer list sees to that.
    m_panel = new DemoWidget(static_cast<int>(m_steps.size()), window);
    connect(m_panel, &DemoWidget::finishStep, this, &DemoModeController::OnFinishAction);

    m_widgets.contentWidget = m_panel;
    // The overlay works with m_widgets, whose lists ConfigureTip refills for each step before it
    // repaints the overlay.
    m_overlay = new WindowDimmerFrame(m_window.data(), {BACKGROUND_COLOR, HIGHLIGHT_COLOR, HIGHLIGHT_FILL_COLOR, HIGHLIGHT_WIDTH},
                                      m_widgets);

    // Both emitters must be on the bus before the photo is opened below, as that code emits both
    // signals. The leading 2 is the mark that Qt's SIGNAL() macro puts before a signature.
    Util::ObjectsConnector::registerEmitter(Workspace::IObjectsConnectorID::OPEN_FILE_IMAGE_DROP, this,
                                            "2openImage(const QPixmap&)");
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::GET_WORKSPACE_CONTROLLER, this,
                                            "2getWorkspaceController(std::weak_ptr<IWorkspaceController>&)",
                                            false);
    QFile photo(photoPath);
    if (photo.open(QIODevice::ReadOnly)) {
        // Comparing the documents before and after keeps one that was already open from being
        // taken for the demo photo when the opening fails. m_demoDocument then stays empty, and
        // the later enhancement is skipped.
        const std::shared_ptr<IWorkspaceController> before = CurrentDocument();
        emit openImage(RudidUtil::ImageUtils::LoadPixmap(photo.readAll()));
        // The receiver opens the document synchronously: a new one is the demo photo.
        const std::shared_ptr<IWorkspaceController> after = CurrentDocument();
        if (after && after != before)
            m_demoDocument = after;
    }
    ConfigureTip();
}

DemoModeController::~DemoModeController()
{
    // The overlay may already be gone, deleted by ConfigureTip or with the window; the pointer is
    // then null and deleting it does nothing.
    delete m_overlay.data();
}

void DemoModeController::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
}

// Asks over the bus for the open document: a receiver fills the reference during the emit. With no
// receiver, or no open document, the result is null.
std::shared_ptr<IWorkspaceController> DemoModeController::CurrentDocument()
{
    std::weak_ptr<IWorkspaceController> current;
    emit getWorkspaceController(current);
    return current.lock();
}

// Enhances the photo on entering the second step, index 1. The flag is cleared before the attempt,
// so neither a failure nor stepping back and forward again leads to a second one.
void DemoModeController::PreConfigureTip()
{
    if (m_currentStep != 1 || !m_autoEnhancePending)
        return;
    m_autoEnhancePending = false;
    // An exception here costs only the enhancement; it is logged and the tour goes on.
    try {
        EnhanceDemoPhoto();
    } catch (const std::exception& error) {
        LOG(WARNING) << "The demo photo could not be enhanced: " << error.what();
    }
}

void DemoModeController::EnhanceDemoPhoto()
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    const std::shared_ptr<IWorkspaceController> demo = m_demoDocument.lock();
    // Only the demo photo is enhanced: never a document of the user's that happens to be open.
    if (!document || document != demo) {
        LOG(WARNING) << "The demo photo is not the open document; the automatic enhancement is skipped";
        return;
    }
    Proc::SettingsEffectAutoEnhance enhance;
    enhance.Strength = AUTO_ENHANCE_AMOUNT;
    DovizIded::EffectsSettings settings(DovizIded::IEffectSettings::ConstPtr(new DovizIded::AutoEnhanceSettings(enhance)));
    settings.SetEnabled(true);
    settings.GetPackage().SetName(DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_ENHANCE);
    document->GetTirvaneDrawer()->ApplyEffectsSettings(settings, {});
}

// Sets up the panel and overlay for the current step. The steps depend on each other: the anchor
// and positions are set first, then the lists are refilled, the start click runs, and only then is
// the overlay drawn.
void DemoModeController::ConfigureTip()
{
    PreConfigureTip();
    // Reached with an index outside the list after going forward from the last step, back from the
    // first, or with an empty config.
    if (m_currentStep < 0 || m_currentStep >= static_cast<int>(m_steps.size()))
        return;
    const StepSettings step = m_steps[static_cast<std::size_t>(m_currentStep)];
    if (!m_panel || !m_overlay)
        return;
    // The panel counts from one: index 1 is shown as step 2.
    m_panel->ConfigureUiForStep(m_currentStep + 1, step.showGif, step.margins);

    QWidget* anchor = m_window ? m_window->findChild<QWidget*>(step.anchorName) : nullptr;
    if (!anchor) {
        LOG(WARNING) << "The demo step's control \"" << step.anchorName.toStdString()
                     << "\" is not in the window; the demo shows nothing more";
        // Without an anchor the tour cannot place its tip, so the overlay goes and the panel
        // pointer is cleared. Later calls then stop at the null check above.
        delete m_overlay.data();
        m_panel = nullptr;
        return;
    }
    m_panel->SetAnchorWidget(anchor);
    m_panel->UpdatePositionSettings(step.positions);

    // Both lists are emptied so that nothing from the previous step stays cut out or highlighted.
    m_widgets.cutOutItems.clear();
    m_widgets.highlightedItems.clear();
    m_widgets.cutOutItems.push_back(std::make_unique<RectItemWidget>(m_view.data()));
    if (FillWithWidgetsFromList(QStringList{step.highlightName}, m_widgets.highlightedItems, m_window.data())) {
        if (!step.startClick.isEmpty()) {
            Click(step.startClick);
            // The clicked control finishes its work (a panel is built, a mode switches) before the
            // overlay is drawn.
            QApplication::processEvents();
        }
        // Checked again because the click and the event processing above can run code that
        // destroys either widget.
        if (m_panel && m_overlay) {
            // repaint() draws at once, so the overlay is finished without the panel before the
            // panel appears on top again.
            m_panel->hide();
            m_overlay->repaint();
            m_panel->show();
        }
    }
}

// A name with no matching button in the window is passed over silently.
void DemoModeController::Click(const QString& name)
{
    if (auto* button = m_window ? m_window->findChild<QAbstractButton*>(name) : nullptr)
        button->click();
}

// Handles the end of a step. The closing click happens in every case, whether the tour goes
// forward, goes back or stops, and before the index changes, since it belongs to the step being
// left.
void DemoModeController::OnFinishAction(bool continueDemoMode, bool goForward)
{
    if (m_currentStep < 0 || m_currentStep >= static_cast<int>(m_steps.size()))
        return;
    const QString finishClick = m_steps[static_cast<std::size_t>(m_currentStep)].finishClick;
    if (!finishClick.isEmpty())
        Click(finishClick);
    if (continueDemoMode) {
        m_currentStep += goForward ? 1 : -1;
        ConfigureTip();
        return;
    }
    // The tour is over: its tip and the dimming go now, not with the controller later, so that nothing of
    // them stays under what the window shows at the end (the congratulations).
    if (m_panel)
        m_panel->hide();
    if (m_overlay)
        m_overlay->hide();
    // True means the tour was left early. With 5 steps, stopping at index 2 compares 3 with 5 and
    // gives true; at index 4 it compares 5 with 5 and gives false.
    emit deactivateDemoMode(m_currentStep + 1 != static_cast<int>(m_steps.size()));
}

}  // namespace Tirvane
}  // namespace Zelbor
