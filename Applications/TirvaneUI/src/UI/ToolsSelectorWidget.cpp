/*
 * Runs the tool bar: buttons sit in a left, centre and right container, and centre buttons beyond
 * the limit go to the "More" widget. Plugins register buttons first, then PlacePluginButons puts
 * them into the rows in their saved order. A click passes through PrepareToChangeTool, which may
 * postpone it, asks the request manager, tells the drawer and emits changeTool. Changes coming
 * from the drawer are replayed as clicks, with m_coreChange and m_clickReason telling them apart.
 * Centre buttons can be dragged to a new place, and the order is saved on destruction.
 */
#include <TirvaneUI/UI/ToolsSelectorWidget.h>

#include <TirvaneUI/IObjectsConnectorID.h>
#include <TirvaneUI/UI/IRequestManager.h>
#include <TirvaneUI/UI/MoreButtonsWidget.h>
#include <TirvaneUI/UI/ToolSelectorButton.h>

#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Utils/StyleProvider.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace Zelbor {
namespace Tirvane {

namespace Ui {

// From left to right: left container, spacer, centre container, spacer, drop line, right
// container. The two equal expanding spacers share the free width, which holds the centre row in
// the middle.
class ToolsSelectorWidget
{
public:
    QGridLayout* gridLayout = nullptr;
    QFrame* content = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* leftContainer = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QFrame* centerContainer = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    // Stays last in the centre row. Buttons are inserted in front of it, so its index in the row
    // equals the number of buttons shown there.
    MoreButtonsWidget* moreInstrumentsWidget = nullptr;
    QFrame* dropLine = nullptr;
    QFrame* rightContainer = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;

    void setupUi(QWidget* widget)
    {
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("ToolsSelectorWidget"));
        widget->resize(246, 121);
        widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        gridLayout = new QGridLayout(widget);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        content = new QFrame(widget);
        content->setObjectName(QStringLiteral("content"));
        content->setFrameShape(QFrame::NoFrame);
        content->setFrameShadow(QFrame::Plain);
        content->setLineWidth(0);
        horizontalLayout = new QHBoxLayout(content);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);

        leftContainer = new QFrame(content);
        leftContainer->setObjectName(QStringLiteral("leftContainer"));
        horizontalLayout_4 = new QHBoxLayout(leftContainer);
        horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
        horizontalLayout_4->setSpacing(0);
        horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
        horizontalLayout->addWidget(leftContainer);
        horizontalLayout->addItem(
            new QSpacerItem(0, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));

        centerContainer = new QFrame(content);
        centerContainer->setObjectName(QStringLiteral("centerContainer"));
        centerContainer->setFrameShape(QFrame::NoFrame);
        centerContainer->setMinimumSize(0, 0);
        horizontalLayout_2 = new QHBoxLayout(centerContainer);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        moreInstrumentsWidget = new MoreButtonsWidget(centerContainer);
        moreInstrumentsWidget->setObjectName(QStringLiteral("moreInstrumentsWidget"));
        moreInstrumentsWidget->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        moreInstrumentsWidget->setMinimumSize(10, 10);
        horizontalLayout_2->addWidget(moreInstrumentsWidget);
        horizontalLayout->addWidget(centerContainer);
        horizontalLayout->addItem(
            new QSpacerItem(0, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));

        dropLine = new QFrame(content);
        dropLine->setObjectName(QStringLiteral("dropLine"));
        dropLine->setFrameShape(QFrame::VLine);
        dropLine->setFrameShadow(QFrame::Plain);
        dropLine->setLineWidth(4);
        horizontalLayout->addWidget(dropLine);

        rightContainer = new QFrame(content);
        rightContainer->setObjectName(QStringLiteral("rightContainer"));
        horizontalLayout_3 = new QHBoxLayout(rightContainer);
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        horizontalLayout_3->setSpacing(0);
        horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
        horizontalLayout->addWidget(rightContainer);

        gridLayout->addWidget(content, 0, 0);
    }
};

}  // namespace Ui

namespace ToolsSelectorDetail {

// One tool bar per process: what it read of the saved order, and the centre row's width at its first
// show.
std::map<QString, int> s_btnsOrder;
// Taken off the budget in resizeEvent. It is 0 until the first show has measured the row.
int CENTER_BUTTONS_WIDTH = 0;
bool s_shownOnce = false;

// A value that cannot be read as a number comes back as 0.
int OptionInt(const std::string& name)
{
    return StyleProvider::Option(name).toInt();
}

// The button of "centerContainer" at the point (in its coordinates), or null.
QAbstractButton* RowButtonAt(QWidget* container, const QPoint& point)
{
    // childAt returns the deepest child, so the loop climbs until it meets a button placed
    // directly in the container. A button nested deeper, such as one inside another widget of the
    // row, does not count.
    for (QWidget* widget = container->childAt(point); widget && widget != container;
         widget = widget->parentWidget()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button && button->parentWidget() == container)
            return button;
    }
    return nullptr;
}

}  // namespace ToolsSelectorDetail

using namespace ToolsSelectorDetail;

const std::string ToolsSelectorWidget::SERIALIZE_BTNS_ORDER = "SERIALIZE_BTNS_ORDER";

ToolsSelectorWidget::ToolsSelectorWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_ui(new Ui::ToolsSelectorWidget)
{
    m_ui->setupUi(this);
    // Buttons that do not fit go to "More": the row never asks the window for the width of all of them.
    setMinimumWidth(1);
    // Hidden by opacity, so the line keeps its place in the layout and the row does not shift when
    // a drag shows it.
    SetDropLineVisible(false);
    m_ui->moreInstrumentsWidget->StyleDragAndDrop(false);
    setAcceptDrops(true);
    // Has to run before buttons are registered, since RegisterPluginButton looks up their saved
    // positions.
    LoadSettings();
    m_group.setExclusive(true);
    // idClicked follows a user's click or click(), but not setChecked(). The code below relies on
    // this: setChecked() moves the mark without switching the tool, click() does the whole switch.
    connect(&m_group, &QButtonGroup::idClicked, this, &ToolsSelectorWidget::PrepareToChangeTool);

    using Util::ObjectsConnector;
    ObjectsConnector::registerEmitter(IObjectsConnectorID::START_ACTIVATE_TOOL_WIDGET, this,
                                      "2changeTool(int)");
    ObjectsConnector::registerEmitter(IObjectsConnectorID::CHANGE_TAB_PANEL_DEFAULT, this,
                                      "2changeTabDefault(DovizIded::IToolsId::Value, bool)");
    ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::SET_WORKSPACE_FOCUS, this,
                                      "2setWorkspaceFocus(bool)");
    ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::EMULATE_USERCLICK_TOOL, this,
                                       "1ClickButtonById(int, int)");
}

ToolsSelectorWidget::~ToolsSelectorWidget()
{
    // Comes first, while the row and the "More" widget that it reads still exist.
    SaveSettings();
    if (std::shared_ptr<IWorkspaceController> document = m_registeredWith.lock())
        document->UnregisterDrawerEventHandler(this);
    m_pending.clear();
}

// The order and the measured width are static and outlive the widget; without this a second tool
// bar in the process would start from the values of the first.
void ToolsSelectorWidget::ResetProcessState()
{
    s_btnsOrder.clear();
    CENTER_BUTTONS_WIDTH = 0;
    s_shownOnce = false;
}

std::string ToolsSelectorWidget::OrderKey() const
{
    return RudidUtil::Settings::Name(SERIALIZE_BTNS_ORDER, IRestorable::VALUE,
                                     ToolsSelectorWidget::staticMetaObject.className());
}

void ToolsSelectorWidget::LoadSettings()
{
    const QString value = QString::fromStdString(m_settingsManager->GetString(OrderKey(), std::string()));
    if (value.isEmpty())
        return;
    // The value reads like "ATabButton,0;BTabButton,1". An entry without a comma is skipped, and a
    // position that is not a number becomes 0.
    for (const QString& entry : value.split(QLatin1Char(';'))) {
        const QStringList parts = entry.split(QLatin1Char(','));
        if (parts.size() < 2)
            continue;
        s_btnsOrder[parts[0]] = parts[1].toInt();
    }
}

void ToolsSelectorWidget::SaveSettings() const
{
    // Numbers the centre row from left to right and carries on through the "More" menu: A and B in
    // the row and C in the menu give "A,0;B,1;C,2". Buttons in the side containers are not saved.
    // Names must not contain a comma or a semicolon, which LoadSettings splits on.
    QStringList names;
    QHBoxLayout* row = m_ui->horizontalLayout_2;
    for (int index = 0; index < row->count(); ++index) {
        if (auto* button = qobject_cast<ToolSelectorButton*>(row->itemAt(index)->widget()))
            names.append(button->objectName());
    }
    for (const QPointer<QAbstractButton>& button : m_ui->moreInstrumentsWidget->ButtonsInMenu()) {
        if (button)
            names.append(button->objectName());
    }
    QString value;
    for (int index = 0; index < names.size(); ++index)
        value += names[index] + QLatin1Char(',') + QString::number(index) + QLatin1Char(';');
    // Drops the last semicolon. With no buttons the value stays empty, which LoadSettings treats
    // as no saved order.
    value.chop(1);
    m_settingsManager->SetString(OrderKey(), value.toStdString());
}

void ToolsSelectorWidget::RegisterPluginButton(const QString& name, DovizIded::IToolsId::Value toolId,
                                               HorizontalAlignment alignment)
{
    auto* button = new ToolSelectorButton(this, alignment == AlignCenter);
    // This object name is also the key in the saved order, so changing the suffix would lose the
    // positions users have stored.
    button->setObjectName(name + QStringLiteral("TabButton"));
    // Keeps the untranslated name, from which the text is translated again after a language
    // change.
    button->setProperty(PropertyConstants::NAME, name);
    button->setProperty(PropertyConstants::TOOLTIP, name);
    button->setCheckable(true);
    UpdateButtonText(button);
    UpdateButtonToolTip(button);
    style()->unpolish(button);
    style()->polish(button);
    // The tool id serves as the group id, so m_group.button(id) finds the button wherever it is
    // placed, even while it still waits in m_pending.
    m_group.addButton(button, toolId);

    ToolWidget record;
    record.button = button;
    const auto saved = s_btnsOrder.find(button->objectName());
    if (saved != s_btnsOrder.end()) {
        record.sortPosition = saved->second;
        record.savedPosition = saved->second;
    } else {
        // Without a saved position the registration count decides. The -1 marks the record for the
        // swap in PlacePluginButons.
        record.sortPosition = m_registered;
        record.savedPosition = -1;
    }
    m_pending.emplace_back(record, alignment);
    ++m_registered;
}

void ToolsSelectorWidget::RegisterDefaultPluginButton(DovizIded::IToolsId::Value toolId)
{
    // Keeps AppendWidgetToLayout from announcing the first centre button as the default. Checking
    // the button switches nothing yet; SetWorkspaceController clicks the checked button later.
    m_defaultFixed = true;
    if (QAbstractButton* button = m_group.button(toolId))
        button->setChecked(true);
}

void ToolsSelectorWidget::PlacePluginButons()
{
    // The sort is stable, so records with equal positions stay in the order of registration.
    std::stable_sort(m_pending.begin(), m_pending.end(), [](const auto& a, const auto& b) {
        return a.first.sortPosition < b.first.sortPosition;
    });
    // A button the saved order does not list goes to its registration index.
    const int count = static_cast<int>(m_pending.size());
    for (int index = 0; index < count; ++index) {
        const ToolWidget& record = m_pending[index].first;
        // Say A (saved 1), N (not saved, registered at 1) and B (saved 0) come in this order.
        // Sorting gives B, A, N; N wants 1 but stands at 2, so it changes places with A: B, N, A.
        // The range check matters because m_registered runs on over later batches and can exceed
        // the size of this one.
        if (record.savedPosition == -1 && record.sortPosition != index && record.sortPosition >= 0 &&
            record.sortPosition < count)
            std::swap(m_pending[index], m_pending[record.sortPosition]);
    }
    for (const auto& [record, alignment] : m_pending)
        AppendWidgetToLayout(QPointer<QWidget>(record.button.data()), alignment);
    m_pending.clear();
    FitCenterRow();
}

void ToolsSelectorWidget::AppendWidgetToLayout(const QPointer<QWidget>& widget, HorizontalAlignment alignment)
{
    if (!widget)
        return;
    if (alignment == AlignRight) {
        m_ui->horizontalLayout_3->addWidget(widget);
        return;
    }
    if (alignment == AlignLeft) {
        m_ui->horizontalLayout_4->addWidget(widget);
        return;
    }
    QHBoxLayout* row = m_ui->horizontalLayout_2;
    // The index of "More" is both the number of places taken and the place for the next button.
    // With a limit of 5, indexes 0 to 4 insert into the row, and the sixth button goes to the
    // menu.
    const int k = row->indexOf(m_ui->moreInstrumentsWidget);
    const int m = OptionInt(StyleProvider::ToolsSelectorMaxCenterElements);
    auto* button = qobject_cast<QAbstractButton*>(widget.data());
    if (k < m) {
        widget->setParent(m_ui->centerContainer);
        row->insertWidget(k, widget);
        const int id = button ? m_group.id(button) : -1;
        // The first centre button becomes the default unless one was fixed before. It is sent as
        // an inner request, which ToolsWidget ignores once its own default is pinned.
        if (k == 0 && id >= 0 && !m_defaultFixed) {
            emit changeTabDefault(static_cast<DovizIded::IToolsId::Value>(id), true);
            button->setChecked(true);
        }
    } else if (button) {
        m_ui->moreInstrumentsWidget->AddButton(QPointer<QAbstractButton>(button));
    }
}

void ToolsSelectorWidget::SetRequestManager(const IRequestManager* manager)
{
    // Null is allowed: PrepareToChangeTool then takes each change as accepted.
    m_requestManager = manager;
}

void ToolsSelectorWidget::PrepareToChangeTool(int id)
{
    // Besides clicks on the tool already shown, this ends the nested call made when a refused
    // change clicks the current button again.
    if (id == m_currentToolId)
        return;
    // A tool clicked while a tool's work runs opens once it has ended: the next tool reads the document
    // the work holds. The button of the tool shown stays checked meanwhile.
    if (m_clickReason == 0 && !m_coreChange) {
        // Applies to plain clicks; changes with another reason or from the drawer go through at
        // once. The kept action holds a QPointer because the tool bar may be gone by the time it
        // runs. If Keep returns false, the change goes on right away.
        if (ActionsAfterWork* queue = ActionsAfterWork::Current()) {
            const QPointer<ToolsSelectorWidget> self(this);
            if (queue->Keep(
                    tr("The tool will open when the current work ends"),
                    [self, id] {
                        if (self)
                            self->ClickButtonById(id, 0);
                    },
                    ActionsAfterWork::Work::Wait, ActionsAfterWork::TOOL_KEY)) {
                // The click has already checked the new button, so the mark is put back.
                // setChecked() does not come back into this method.
                if (QAbstractButton* current = m_group.button(m_currentToolId))
                    current->setChecked(true);
                return;
            }
        }
    }
    RequestResponse response;
    response.toolId = id;
    // A change that came from the drawer is reported as 3, others with the reason given to
    // ClickButtonById, or 0 for a direct click.
    response.reason = m_coreChange ? 3 : m_clickReason;
    response.accepted = true;
    const bool accepted = m_requestManager ? m_requestManager->Request(response) : response.accepted;
    if (!accepted) {
        m_clickReason = 0;
        // Clicking the current button makes the exclusive group uncheck the refused one. The
        // nested call returns at once because the id equals m_currentToolId.
        if (QAbstractButton* current = m_group.button(m_currentToolId))
            current->click();
        m_clickReason = 0;
        return;
    }
    // Set before the drawer is told: if the drawer reports the new tool back,
    // HandleToolIdChangeInternal finds the same id and ignores it.
    m_currentToolId = id;
    emit setWorkspaceFocus(true);
    // The tool bar is disabled without a document; should a click come anyway, the switch is made
    // without telling a drawer.
    if (std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false)) {
        if (SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer())
            static_cast<DovizIded::IToolsId&>(*drawer).SetCurrentTool(
                static_cast<DovizIded::IToolsId::Value>(id));
    }
    ChangeToolToCurrent();
}

void ToolsSelectorWidget::ChangeToolToCurrent()
{
    // Neither asks the request manager nor tells the drawer, so SetWorkspaceController can use it
    // to take over a tool that the drawer already has.
    m_ui->moreInstrumentsWidget->OnButtonClicked(QPointer<QAbstractButton>(m_group.button(m_currentToolId)));
    emit changeTool(m_currentToolId);
}

void ToolsSelectorWidget::ClickButtonById(int id, int reason)
{
    // click() runs PrepareToChangeTool before it returns, so the reason is in place during that
    // call and cleared afterwards. A disabled button ignores click(), and the tool stays as it is.
    m_clickReason = reason;
    if (QAbstractButton* button = m_group.button(id))
        button->click();
    m_clickReason = 0;
}

void ToolsSelectorWidget::HandleToolIdChangeInternal(const DrawerEventToolIdChange& event)
{
    if (event.toolId == -1 || event.toolId == m_currentToolId)
        return;
    // While set, the change is not postponed and is reported with reason 3.
    m_coreChange = true;
    m_clickReason = 0;
    if (QAbstractButton* button = m_group.button(event.toolId))
        button->click();
    m_clickReason = 0;
    m_coreChange = false;
}

void ToolsSelectorWidget::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    IWorkspaceUser::SetWorkspaceController(controller);
    const std::shared_ptr<IWorkspaceController> document = controller.lock();
    // An empty controller leaves the selected tool and the event registration as they were.
    if (!document)
        return;
    if (SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer()) {
        const int id = static_cast<DovizIded::IToolsId&>(*drawer).GetCurrentToolID();
        if (id != -1) {
            if (QAbstractButton* button = m_group.button(id)) {
                // Taking the id over first turns the click further down into a no-op. If the
                // drawer reports -1 or a tool without a button, that click opens the checked
                // button's tool in the normal way, for example the default one.
                m_currentToolId = id;
                button->setChecked(true);
                ChangeToolToCurrent();
            }
        }
    }
    if (QAbstractButton* checked = m_group.checkedButton())
        checked->click();
    if (std::shared_ptr<IWorkspaceController> previous = m_registeredWith.lock()) {
        if (previous != document)
            previous->UnregisterDrawerEventHandler(this);
    }
    // Registers once per document, so being given the same document twice does not add a second
    // handler.
    if (m_registeredWith.lock() != document) {
        document->RegisterDrawerEventHandler(this);
        m_registeredWith = document;
    }
}

QButtonGroup& ToolsSelectorWidget::ButtonGroup()
{
    return m_group;
}

MoreButtonsWidget* ToolsSelectorWidget::MoreButtons() const
{
    return m_ui->moreInstrumentsWidget;
}

int ToolsSelectorWidget::CurrentToolId() const
{
    return m_currentToolId;
}

void ToolsSelectorWidget::UpdateButtonText(ToolSelectorButton* button)
{
    const QVariant name = button ? button->property(PropertyConstants::NAME) : QVariant();
    if (name.isNull())
        return;
    // Translates from the stored source name rather than the shown text, which may already be a
    // translation. The byte array is a named variable because constData points into it.
    const QByteArray source = name.toString().toUtf8();
    button->setText(QCoreApplication::translate(staticMetaObject.className(), source.constData()));
}

void ToolsSelectorWidget::UpdateButtonToolTip(ToolSelectorButton* button)
{
    const QVariant tip = button ? button->property(PropertyConstants::TOOLTIP) : QVariant();
    if (tip.isNull())
        return;
    const QByteArray source = tip.toString().toUtf8();
    button->setToolTip(QCoreApplication::translate(staticMetaObject.className(), source.constData()));
}

void ToolsSelectorWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With a width of 1000, sides of 100 and 150, 50 reserved and a measured centre of 400, the
    // budget is 300. It can be negative in a narrow window.
    const int budget = width() - m_ui->leftContainer->width() - m_ui->rightContainer->width() -
                       OptionInt(StyleProvider::ToolsSelectorReservedSpace) - CENTER_BUTTONS_WIDTH;
    m_ui->moreInstrumentsWidget->UpdateSize(budget);
    FitCenterRow();
}

void ToolsSelectorWidget::FitCenterRow()
{
    // Before the first show the width is the form's, not the window's.
    if (!isVisible())
        return;
    // The side containers keep their natural widths; the centre row gets the rest.
    const int sides = m_ui->leftContainer->sizeHint().width() + m_ui->rightContainer->sizeHint().width() +
                      m_ui->dropLine->sizeHint().width();
    // With a width of 600 and sides adding up to 204, the row gets 396. The drop line is counted
    // even while transparent, and a window narrower than the sides gives 0.
    m_ui->moreInstrumentsWidget->FitInto(std::max(0, width() - sides));
}

void ToolsSelectorWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!s_shownOnce) {
        s_shownOnce = true;
        adjustSize();
        QHBoxLayout* row = m_ui->horizontalLayout_2;
        // One less than the count leaves out "More", the last item: three buttons and "More" with
        // a limit of 5 measure three widths.
        const int n = std::min(OptionInt(StyleProvider::ToolsSelectorMaxCenterElements), row->count() - 1);
        int width = 0;
        for (int index = 0; index < n; ++index) {
            if (QWidget* widget = row->itemAt(index)->widget())
                width += widget->width();
        }
        CENTER_BUTTONS_WIDTH = width;
    }
    FitCenterRow();
}

void ToolsSelectorWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The group also holds the buttons moved into "More", so they are translated too.
    for (QAbstractButton* button : m_group.buttons()) {
        if (auto* tool = qobject_cast<ToolSelectorButton*>(button)) {
            UpdateButtonText(tool);
            UpdateButtonToolTip(tool);
        }
    }
}

void ToolsSelectorWidget::SetDropLineVisible(bool visible)
{
    auto* effect = new QGraphicsOpacityEffect(m_ui->dropLine);
    effect->setOpacity(visible ? 1.0 : 0.0);
    // Qt deletes the widget's former effect here, so the one created on each call does not pile
    // up.
    m_ui->dropLine->setGraphicsEffect(effect);
}

void ToolsSelectorWidget::RefuseDrag(QDragMoveEvent* event)
{
    // Also clears the marks that an earlier accepted position of the same drag has left.
    event->ignore();
    SetDropLineVisible(false);
    m_ui->moreInstrumentsWidget->StyleDragAndDrop(false);
}

void ToolsSelectorWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Without accepting here Qt would send no move events; the exact position is judged in
    // dragMoveEvent.
    if (event->mimeData()->hasFormat(ToolSelectorButton::MimeData::Format))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ToolsSelectorWidget::dragMoveEvent(QDragMoveEvent* event)
{
    QWidget* center = m_ui->centerContainer;
    // The event position is relative to this widget. It can be used as a position in the centre's
    // parent because that frame fills this widget without margins.
    const QPoint p = center->mapFrom(center->parentWidget(), event->pos());
    QRect more = m_ui->moreInstrumentsWidget->GetAdjustedGeometry();
    // The cast yields null for a drag from another process even if its format name matches, and
    // such a drag is refused.
    const auto* data = dynamic_cast<const ToolSelectorButton::MimeData*>(event->mimeData());
    if (!data || !event->mimeData()->hasFormat(ToolSelectorButton::MimeData::Format) ||
        !(event->answerRect().intersects(center->geometry()) || more.contains(p))) {
        RefuseDrag(event);
        return;
    }
    const QPointer<QAbstractButton> source = data->GetSourceButton();
    if (!source) {
        RefuseDrag(event);
        return;
    }
    const QString name = source->objectName();
    QWidget* target = nullptr;
    if (more.contains(p)) {
        // The left quarter of "More" means a place in front of it, the rest means its menu. For
        // left 100 and right 199 the width is 100, so the menu part starts at 125.
        more.setLeft(more.left() + static_cast<int>(std::lround((more.right() - more.left() + 1) * 0.25)));
        // The menu is offered for an unchecked button from the row, and only while the menu has
        // buttons. Otherwise the target is the place in front of "More".
        if (!m_ui->moreInstrumentsWidget->ButtonsInMenu().empty() && more.contains(p) &&
            !source->isChecked() && source->parentWidget() == center) {
            SetDropLineVisible(false);
            m_ui->moreInstrumentsWidget->StyleDragAndDrop(true);
            data->SetDestinationWidget(QPointer<QWidget>(m_ui->moreInstrumentsWidget));
            data->SetInsideMoreContainer(true);
            event->acceptProposedAction();
            return;
        }
        target = m_ui->moreInstrumentsWidget;
    } else {
        QAbstractButton* button = RowButtonAt(center, p);
        if (!button || button->objectName() == name) {
            RefuseDrag(event);
            return;
        }
        target = button;
    }
    const QPoint at = target->mapTo(this, QPoint(0, 0));
    // Looks 5 pixels to the left of the target. If the dragged button is already the neighbour
    // there, dropping would change nothing, so the drag is refused.
    QAbstractButton* before =
        RowButtonAt(center, center->mapFrom(center->parentWidget(), QPoint(at.x() - 5, at.y())));
    if (before && before->objectName() == name) {
        RefuseDrag(event);
        return;
    }
    SetDropLineVisible(true);
    m_ui->moreInstrumentsWidget->StyleDragAndDrop(false);
    m_ui->dropLine->move(at.x(), 0);
    // dropEvent does not work out the position again; it acts on what the last accepted move
    // stored here.
    data->SetDestinationWidget(QPointer<QWidget>(target));
    data->SetInsideMoreContainer(false);
    event->acceptProposedAction();
}

void ToolsSelectorWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    SetDropLineVisible(false);
    m_ui->moreInstrumentsWidget->StyleDragAndDrop(false);
}

void ToolsSelectorWidget::dropEvent(QDropEvent* event)
{
    SetDropLineVisible(false);
    m_ui->moreInstrumentsWidget->StyleDragAndDrop(false);
    const auto* data = dynamic_cast<const ToolSelectorButton::MimeData*>(event->mimeData());
    const QPointer<QWidget> destination = data ? data->GetDestinationWidget() : QPointer<QWidget>();
    const QPointer<QAbstractButton> source = data ? data->GetSourceButton() : QPointer<QAbstractButton>();
    // Both are guarded pointers and become null if their widget was deleted during the drag.
    if (!destination || !source) {
        event->ignore();
        return;
    }
    QHBoxLayout* row = m_ui->horizontalLayout_2;
    MoreButtonsWidget* more = m_ui->moreInstrumentsWidget;
    // Only centre buttons are draggable, so one that is not in the row comes from the "More" menu.
    if (row->indexOf(source.data()) < 0) {
        more->MoveButtonTo(source, destination);
    } else {
        // Taken out before the target index is looked up, since removal shifts the indexes.
        // Dragging A onto C in A, B, C leaves B, C; C is now at 1, and inserting there gives B, A,
        // C.
        row->removeWidget(source.data());
        if (data->GetInsideMoreContainer()) {
            // The dragged button takes the last place in front of "More", and the first button of
            // the menu is then handed to OnButtonClicked.
            row->insertWidget(row->indexOf(more), source.data());
            if (!more->ButtonsInMenu().empty())
                more->OnButtonClicked(more->ButtonsInMenu().front());
        } else {
            const int at = row->indexOf(destination.data());
            // Falls back to the place in front of "More" if the target is no longer in the row.
            // The new order is stored when the tool bar is destroyed.
            row->insertWidget(at >= 0 ? at : row->indexOf(more), source.data());
        }
    }
    event->acceptProposedAction();
}

}  // namespace Tirvane
}  // namespace Zelbor
