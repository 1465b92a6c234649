/*
 * Shows a row of selection tool buttons and, while at least one is checked, a panel with invert
 * and clear buttons and the checked tools' sliders. Setup turns the given descriptions into
 * buttons, but sliders are made only when a tool is first checked or its sliders are asked for.
 * Slider values are read from the settings as they are made and written back when the widget is
 * destroyed. The clear, invert and eraser buttons are enabled from the drawer's state, which
 * CheckSelection reads again on drawer frame events, after a clear and when the workspace changes.
 */
#include <TirvaneUtil/UI/SelectionToolsWidget.h>

#include <TirvaneUtil/UI/HorizontalLine.h>
#include <TirvaneUtil/UI/InfoTip/WidgetWithTooltipButton.h>
#include <TirvaneUtil/UI/LassoSelectionWidget.h>
#include <TirvaneUtil/UI/Sliders/IndicativeSliderWidget.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IRestorable.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <utility>

namespace Zelbor {
namespace Tirvane {

SelectionToolsWidget::ISliderSetup::~ISliderSetup() = default;
SelectionToolsWidget::ISelectorSetup::~ISelectorSetup() = default;

namespace SelectionToolsDetail {

// The selector types that can sit in the lasso drop-down; Setup skips a menu item whose type is
// not listed here.
const std::map<int, LassoSelectionWidget::LassoType> g_lassoTypesMap = {
    {SelectionToolsWidget::Lasso, LassoSelectionWidget::Lasso},
    {SelectionToolsWidget::Polygon, LassoSelectionWidget::Polygon},
};

QFrame* PlainFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}

}  // namespace SelectionToolsDetail

// Holds the child widgets and the list of selectors. The widgets belong to their Qt parents, so
// the pointers here own nothing.
class SelectionToolsWidget::Impl
{
public:
    // One selector: its description, its button and its sliders. The slider entries point into the
    // description's own slider setups, so setup has to live as long as they do; moving a Btn keeps
    // them valid because the description stays at the same address.
    struct Btn
    {
        std::unique_ptr<ISelectorSetup> setup;
        QAbstractButton* button = nullptr;
        // Empty until made.
        std::vector<std::pair<const ISliderSetup*, IWidgetNameAccessible*>> sliders;
        // Kept apart from the list because a selector may have no sliders at all, and an empty
        // list would then look like one not made yet.
        bool slidersMade = false;
        // What WhenSliderMade asked for before the sliders were made: a slider's name and its use.
        std::vector<std::pair<QString, std::function<void(AbstractSliderWidget*)>>> waiting;
    };

    void setupUi(QWidget* widget)
    {
        using namespace SelectionToolsDetail;
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("SelectionToolsWidget"));
        widget->resize(492, 289);
        auto* verticalLayout_2 = new QVBoxLayout(widget);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(12);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        frameTools = PlainFrame(widget, "frameTools");
        auto* verticalLayout_4 = new QVBoxLayout(frameTools);
        verticalLayout_4->setSpacing(8);
        verticalLayout_4->setContentsMargins(0, 0, 0, 0);
        auto* horizontalLayout = new QHBoxLayout();
        // A margin of -1 leaves that side at the layout's default.
        horizontalLayout->setContentsMargins(12, -1, 12, -1);
        caption = new WidgetWithTooltipButton(frameTools);
        caption->setObjectName(QStringLiteral("widgetWithTootlipButton"));
        horizontalLayout->addWidget(caption);
        verticalLayout_4->addLayout(horizontalLayout);
        selectorsLayout = new QHBoxLayout();
        selectorsLayout->setObjectName(QStringLiteral("selectorsLayout"));
        selectorsLayout->setSpacing(4);
        selectorsLayout->setContentsMargins(12, -1, 12, -1);
        verticalLayout_4->addLayout(selectorsLayout);
        verticalLayout_2->addWidget(frameTools);

        frameToolsAdditional = PlainFrame(widget, "frameToolsAdditional");
        auto* verticalLayout = new QVBoxLayout(frameToolsAdditional);
        verticalLayout->setSpacing(12);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        verticalLayout->addWidget(HorizontalLine(frameToolsAdditional, "line_1"));
        auto* frameReset = PlainFrame(frameToolsAdditional, "frameReset");
        auto* horizontalLayout_2 = new QHBoxLayout(frameReset);
        horizontalLayout_2->setSpacing(4);
        horizontalLayout_2->setContentsMargins(12, 0, 12, 0);
        invertButton = new QToolButton(frameReset);
        invertButton->setObjectName(QStringLiteral("invertButton"));
        horizontalLayout_2->addWidget(invertButton);
        // The gap asks for no width of its own: the panel keeps its width when the row shows.
        horizontalLayout_2->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        clearButton = new QToolButton(frameReset);
        clearButton->setObjectName(QStringLiteral("clearButton"));
        horizontalLayout_2->addWidget(clearButton);
        verticalLayout->addWidget(frameReset);
        verticalLayout->addWidget(HorizontalLine(frameToolsAdditional, "line_2"));
        frameSettings = PlainFrame(frameToolsAdditional, "frameSettings");
        settingsLayout = new QVBoxLayout(frameSettings);
        settingsLayout->setObjectName(QStringLiteral("settingsLayout"));
        settingsLayout->setContentsMargins(12, 0, 12, 0);
        verticalLayout->addWidget(frameSettings);
        verticalLayout_2->addWidget(frameToolsAdditional);
        // Comes last because it writes to buttons that must exist by now.
        retranslateUi();
    }

    void retranslateUi()
    {
        // Impl is no QObject and has no tr() of its own, so the translation context is named by
        // hand.
        const auto tr = [](const char* text) {
            return QCoreApplication::translate("SelectionToolsWidget", text);
        };
        invertButton->setToolTip(tr("Invert selection"));
        clearButton->setText(tr("Clear Selection"));
        clearButton->setToolTip(tr("Reset Selection"));
    }

    // The first selector of the type wins if there are several. The pointer goes into the vector
    // and is valid only until Setup adds another selector.
    Btn* Find(SelectorType type)
    {
        for (Btn& selector : selectors) {
            if (selector.setup->GetType() == type)
                return &selector;
        }
        return nullptr;
    }

    // Makes the selector's sliders below those of the selectors before it, shown when the selector is
    // checked, at the values kept under the settings prefix, then hands them to those waiting for them.
    void MakeSliders(Btn& selector, SelectionToolsWidget& owner)
    {
        if (selector.slidersMade)
            return;
        // Raised before anything is built, so that a call that comes back here meanwhile does not
        // make a second set.
        selector.slidersMade = true;
        int index = 0;
        // Selectors whose sliders are not made yet count as 0. With 2 sliders made for the first
        // selector and none for the second, the third starts at index 2; when the second makes its
        // one slider later, that also goes in at 2 and pushes the third's down.
        for (const Btn& before : selectors) {
            if (&before == &selector)
                break;
            index += static_cast<int>(before.sliders.size());
        }
        for (const std::unique_ptr<ISliderSetup>& sliderSetup : selector.setup->GetSliderSetup()) {
            auto* slider = new IndicativeSliderWidget(frameSettings);
            slider->setObjectName(sliderSetup->GetObjectName());
            // GetSliders can bring us here while the button is unchecked, and the sliders must
            // then stay hidden.
            slider->setVisible(selector.button->isChecked());
            const std::pair<int, int> range = sliderSetup->GetRanges();
            // The range goes in before the value, so that the value meets the slider's own limits
            // and not its initial ones.
            slider->SetConstraint(range.first, range.second);
            const int value = sliderSetup->GetValue();
            // The value from the description is used when nothing is stored or when an empty
            // prefix turns the settings off.
            slider->SetValue(settingsPrefix.empty() ? value
                                                    : owner.m_settingsManager->GetInt(
                                                          owner.SliderKey(slider->objectName()), value));
            const QString& increase = sliderSetup->GetIncreaseEventName();
            slider->SetIncreaseEventName(increase, !increase.isEmpty());
            sliderSetup->Retranslate(slider);
            settingsLayout->insertWidget(index++, slider);
            selector.sliders.emplace_back(sliderSetup.get(), slider);
        }
        // The list is emptied before the calls, so each request is served once. A callback that
        // calls WhenSliderMade for this selector is answered at once, since slidersMade is already
        // set.
        for (const auto& use : std::exchange(selector.waiting, {}))
            HandOver(selector, use.first, use.second);
    }

    // Calls use with the made slider of that name, if the selector has one.
    static void HandOver(const Btn& selector, const QString& name,
                         const std::function<void(AbstractSliderWidget*)>& use)
    {
        // A name that matches no slider means use is not called, without any notice to the one who
        // asked.
        for (const auto& slider : selector.sliders) {
            auto* widget = dynamic_cast<AbstractSliderWidget*>(slider.second);
            if (widget && widget->objectName() == name)
                use(widget);
        }
    }

    QFrame* frameTools = nullptr;
    WidgetWithTooltipButton* caption = nullptr;
    QHBoxLayout* selectorsLayout = nullptr;
    QFrame* frameToolsAdditional = nullptr;
    QToolButton* invertButton = nullptr;
    QToolButton* clearButton = nullptr;
    QFrame* frameSettings = nullptr;
    QVBoxLayout* settingsLayout = nullptr;

    // Filled only by Setup. The toggled handlers find their selector by index, so entries must not
    // be removed or reordered.
    std::vector<Btn> selectors;
    // When empty, slider values are neither loaded nor saved.
    std::string settingsPrefix;
    // Null until Setup meets the first lasso menu item.
    LassoSelectionWidget* lassoWidget = nullptr;
};

SelectionToolsWidget::SelectionToolsWidget(QWidget* parent)
    : QWidget(parent), m_impl(std::make_unique<Impl>())
{
    m_impl->setupUi(this);
    m_impl->frameToolsAdditional->hide();
    using Stat = DovizIded::IStatisticsEventHandler;
    // Qt calls slots in the order they were connected, so the statistics event follows the
    // clearing itself.
    connect(m_impl->clearButton, &QToolButton::clicked, this, &SelectionToolsWidget::ClearSelection);
    connect(m_impl->invertButton, &QToolButton::clicked, this, &SelectionToolsWidget::invertSelection);
    connect(m_impl->clearButton, &QToolButton::clicked, this,
            [this] { TrackStatistics(Stat::NAME_CLEAR_SELECTION); });
    connect(m_impl->invertButton, &QToolButton::clicked, this,
            [this] { TrackStatistics(Stat::NAME_INVERT_SELECTION); });
    using Util::ObjectsConnector;
    // The leading 2 is the mark Qt's SIGNAL macro puts before a signature; the text has to follow
    // any change to the signal's declaration.
    ObjectsConnector::registerEmitter(Selection::IObjectsConnectorID::CLEAR, this, "2clearSelection()",
                                      false);
    ObjectsConnector::registerEmitter(Selection::IObjectsConnectorID::INVERT, this, "2invertSelection()",
                                      false);
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::SET_WORKSPACE_FOCUS, this,
                                      "2setWorkspaceFocus(bool)", false);
}

SelectionToolsWidget::~SelectionToolsWidget()
{
    // Has to run in this body, while m_impl and the sliders still exist: m_impl goes right after
    // it, and QWidget's destructor deletes the children.
    SaveSettings();
}

// Takes over the descriptions that become selectors. Call it once per widget: the connecting loop
// runs over the whole list, so a second call would connect the earlier buttons twice.
void SelectionToolsWidget::Setup(std::vector<std::unique_ptr<ISelectorSetup>>&& setups,
                                 const std::string& settingsPrefix)
{
    m_impl->settingsPrefix = settingsPrefix;
    const auto addSelector = [this](std::unique_ptr<ISelectorSetup> setup, QAbstractButton* button,
                                    const QString& name, bool append) {
        if (append)
            m_impl->selectorsLayout->addWidget(button);
        button->setObjectName(name);
        Impl::Btn selector;
        selector.setup = std::move(setup);
        selector.button = button;
        m_impl->selectors.push_back(std::move(selector));
    };
    for (std::unique_ptr<ISelectorSetup>& setup : setups) {
        switch (setup->GetMetaType()) {
            case ISelectorSetup::Button: {
                auto* button = new QToolButton(this);
                // Read before the setup is moved from, as it is null afterwards.
                const QString name = setup->GetObjectName();
                addSelector(std::move(setup), button, name, true);
                break;
            }
            case ISelectorSetup::MenuItem: {
                const auto type = SelectionToolsDetail::g_lassoTypesMap.find(setup->GetType());
                if (type == SelectionToolsDetail::g_lassoTypesMap.end())
                    break;  // only the lasso selectors have a drop-down
                // The name has two parts split by a dot: for "lasso.polygon" the drop-down is
                // called "lasso" and the entry "polygon". The drop-down is named by the first
                // entry only, and a name without a dot serves for both.
                const QStringList parts = setup->GetObjectName().split(QLatin1Char('.'));
                if (!m_impl->lassoWidget) {
                    m_impl->lassoWidget = new LassoSelectionWidget(m_impl->frameTools);
                    m_impl->lassoWidget->setObjectName(parts.first());
                    m_impl->selectorsLayout->addWidget(m_impl->lassoWidget);
                }
                QToolButton* item = m_impl->lassoWidget->AddItem(type->second, setup->GetToolTipText());
                // Not appended to the row, because the drop-down already holds the entry.
                addSelector(std::move(setup), item, parts.last(), false);
                break;
            }
            case ISelectorSetup::Spacer:
                // An item of no size that expands, pushing the buttons on either side of it apart.
                m_impl->selectorsLayout->addItem(
                    new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
                break;
            default:
                break;
        }
    }
    // Connected in a loop of its own, once the vector has stopped growing. The handler captures
    // the index and not a reference, which a reallocation would leave dangling.
    for (std::size_t index = 0; index < m_impl->selectors.size(); ++index) {
        Impl::Btn& selector = m_impl->selectors[index];
        connect(selector.button, &QAbstractButton::toggled, this, [this, index](bool checked) {
            // All buttons are asked, not just the sender: if two are checked and one is released,
            // the panel has to stay.
            bool anyChecked = false;
            for (const Impl::Btn& other : m_impl->selectors)
                anyChecked = anyChecked || other.button->isChecked();
            m_impl->frameToolsAdditional->setVisible(anyChecked);
            Impl::Btn& toggled = m_impl->selectors[index];
            // Must come before the loop below, which would otherwise find no sliders on the first
            // check.
            if (checked)
                m_impl->MakeSliders(toggled, *this);
            for (const auto& slider : toggled.sliders)
                slider.second->GetWidget()->setVisible(checked);
        });
        connect(selector.button, &QAbstractButton::clicked, this, [this] { emit setWorkspaceFocus(true); });
    }
    LoadSettings();
    Retranslate();
}

void SelectionToolsWidget::Retranslate()
{
    for (const Impl::Btn& selector : m_impl->selectors) {
        selector.setup->Retranslate(selector.button);
        for (const auto& slider : selector.sliders)
            slider.first->Retranslate(slider.second);
    }
}

void SelectionToolsWidget::SetupTooltip(TooltipInfo&& info)
{
    m_impl->caption->Setup(std::move(info));
}

// The unnamed flag has no effect here.
QAbstractButton* SelectionToolsWidget::GetSelectorButton(SelectorType type, bool) const
{
    const Impl::Btn* selector = m_impl->Find(type);
    return selector ? selector->button : nullptr;
}

// Unlike WhenSliderMade, this forces the sliders into being. An entry is null if a slider is not
// an AbstractSliderWidget, so callers check each one.
std::vector<AbstractSliderWidget*> SelectionToolsWidget::GetSliders(SelectorType type) const
{
    std::vector<AbstractSliderWidget*> sliders;
    if (Impl::Btn* selector = m_impl->Find(type)) {
        // Asking for the sliders makes them; the widget's state as callers see it does not change.
        m_impl->MakeSliders(*selector, const_cast<SelectionToolsWidget&>(*this));
        for (const auto& slider : selector->sliders)
            sliders.push_back(dynamic_cast<AbstractSliderWidget*>(slider.second));
    }
    return sliders;
}

// Leaves the sliders unmade and keeps the request until they are needed; if they exist, use is
// called before this returns. A type without a selector drops the request.
void SelectionToolsWidget::WhenSliderMade(SelectorType type, const QString& name,
                                          std::function<void(AbstractSliderWidget*)> use)
{
    Impl::Btn* selector = m_impl->Find(type);
    if (!selector)
        return;
    if (!selector->slidersMade) {
        selector->waiting.emplace_back(name, std::move(use));
        return;
    }
    Impl::HandOver(*selector, name, use);
}

// Asking for one slider makes all of the selector's sliders, even if none has the name.
AbstractSliderWidget* SelectionToolsWidget::GetSlider(SelectorType type, const QString& name) const
{
    for (AbstractSliderWidget* slider : GetSliders(type)) {
        if (slider && slider->objectName() == name)
            return slider;
    }
    return nullptr;
}

QAbstractButton* SelectionToolsWidget::GetClearSelectionButton() const
{
    return m_impl->clearButton;
}

void SelectionToolsWidget::ClearSelection()
{
    emit clearSelection();
    // Follows the signal, so that directly connected receivers have cleared the marks before the
    // drawer is asked about them.
    CheckSelection();
}

void SelectionToolsWidget::CheckSelection() const
{
    // A hidden widget skips the work, so its buttons may show an old state until the next check
    // made while it is visible.
    if (!isVisible())
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    const bool area = drawer->HasMarks({});
    const bool invertible = drawer->CanInvertSelection();
    m_impl->clearButton->setEnabled(area);
    // Inverting needs marks as well as a drawer that allows it. With marks but no inversion, clear
    // and eraser are enabled and only this button is greyed out.
    m_impl->invertButton->setEnabled(area && invertible);
    if (QAbstractButton* eraser = GetSelectorButton(Eraser))
        eraser->setEnabled(area);
}

void SelectionToolsWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    CheckSelection();
}

void SelectionToolsWidget::HandleFrameInternal(const DrawerEventFrame&)
{
    CheckSelection();
}

void SelectionToolsWidget::TrackStatistics(const std::string& name)
{
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document)
        return;
    DovizIded::IStatisticsEventHandler* handler = document->GetStatisticsEventHandler();
    if (!handler)
        return;
    // Reports the current tool's name along with the event, so the same button is told apart by
    // tool.
    handler->TrackOnceEventString(
        name, {{DovizIded::IStatisticsEventHandler::KEY_TAB_NAME,
                DovizIded::IToolsId::GetToolName(document->GetTirvaneDrawer()->GetCurrentToolID())}});
}

// The key joins the slider's object name, the prefix and the class name. Selectors under one
// prefix need distinct slider names, or they share a stored value; renaming a slider loses its
// stored value.
std::string SelectionToolsWidget::SliderKey(const QString& name) const
{
    return RudidUtil::Settings::Name(name.toStdString(), IRestorable::VALUE,
                                     m_impl->settingsPrefix + "/" + className(this));
}

// Reaches only sliders already made; the others read their stored value in MakeSliders. The
// current value is the default, so a missing key changes nothing.
void SelectionToolsWidget::LoadSettings()
{
    if (m_impl->settingsPrefix.empty())
        return;
    for (const Impl::Btn& selector : m_impl->selectors) {
        for (const auto& slider : selector.sliders) {
            auto* widget = dynamic_cast<AbstractSliderWidget*>(slider.second);
            if (widget)
                widget->SetValue(
                    m_settingsManager->GetInt(SliderKey(widget->objectName()), widget->GetValue()));
        }
    }
}

void SelectionToolsWidget::SaveSettings() const
{
    if (m_impl->settingsPrefix.empty())
        return;
    // A selector never opened has no sliders here, so its stored values stay as they were.
    for (const Impl::Btn& selector : m_impl->selectors) {
        for (const auto& slider : selector.sliders) {
            if (auto* widget = dynamic_cast<AbstractSliderWidget*>(slider.second))
                m_settingsManager->SetInt(SliderKey(widget->objectName()), widget->GetValue());
        }
    }
}

void SelectionToolsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Two steps, because the fixed buttons take their texts from Impl while the selectors and
        // sliders take theirs from their descriptions.
        m_impl->retranslateUi();
        Retranslate();
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
