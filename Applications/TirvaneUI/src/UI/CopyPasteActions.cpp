/*
 * Creates the cut, copy, paste and delete actions once and shares them between the window, the
 * main menu and context menus. Cut, copy and delete are sent out on the objects bus, and their
 * enabled state follows masks reported over the same bus. Paste is handled apart: its state
 * follows the clipboard, and a trigger stores a target position, asks for the data, and SetImage
 * or SetSceneItems then passes on what arrives. Because the actions are shared, each menu sets
 * their state just before it shows.
 */
#include <TirvaneUI/UI/CopyPasteActions.h>

#include <TirvaneUI/UI/ClipboardController.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/Hotkey/ParseHotkeyActions.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IWorkspaceWindow.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <AppFrame/Actions/HotkeyContext.h>
#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <ImageQt/Clipboard/Clipboard.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

#include <array>

namespace Zelbor {
namespace Tirvane {

namespace CopyPasteActionsDetail {

// Fixed data of one action. The text is the untranslated source, used as the key for translation,
// and the tag identifies the action for both hotkeys and retranslation.
struct ActionDescription
{
    QString hotkeyTag;
    std::string text;
    MenuActionType type;
    QString objectName;
};

// Built on the first call and shared afterwards. The order of the entries is the order in which
// the actions appear in the menus.
const std::array<ActionDescription, 4>& Descriptions()
{
    static const std::array<ActionDescription, 4> g_actionDescriptions{{
        {QStringLiteral("cut"), "Cut", Cut, QStringLiteral("MenuActionCut")},
        {QStringLiteral("copy"), "Copy", Copy, QStringLiteral("MenuActionCopy")},
        {QStringLiteral("paste"), "Paste", Paste, QStringLiteral("MenuActionPaste")},
        {QStringLiteral("delete"), "Delete", Remove, QStringLiteral("MenuActionRemove")},
    }};
    return g_actionDescriptions;
}

QString TranslatedText(const ActionDescription& description)
{
    return QCoreApplication::translate("EditMenu", description.text.c_str());
}

QAction* AddAction(QWidget* parent, const ActionDescription& description)
{
    auto* action = new QAction(TranslatedText(description), parent);
    // Adding the action to the parent widget, besides making it the action's owner, is what lets
    // its shortcut work while no menu is open.
    if (parent)
        parent->addAction(action);
    // Starts disabled: the selection actions wait for a mask from the bus, paste for an answer
    // about the clipboard.
    action->setEnabled(false);
    // Retranslate reads this property back to find the description that belongs to the action.
    action->setProperty("hotkeyTag", description.hotkeyTag);
    action->setProperty("hotkeyContextTag", App::HotkeyContext::CONTEXT_APPLICATION);
    action->setObjectName(description.objectName);
    return action;
}

// Gives null when there is no application, which the product getters below turn into empty
// strings.
std::shared_ptr<App::ICustomizationManager> Customization()
{
    const auto* application = FindApplication();
    return application ? application->GetCustomizationManager() : nullptr;
}

}  // namespace CopyPasteActionsDetail

CopyPasteActions::CopyPasteActions(QWidget* parent, IWorkspaceWindow* window)
    : QWidget(parent), m_clipboard(std::make_unique<ClipboardController>())
{
    namespace Detail = CopyPasteActionsDetail;
    QList<QAction*> hotkeyActions;
    for (const Detail::ActionDescription& description : Detail::Descriptions()) {
        QAction* action = Detail::AddAction(parent, description);
        action->setShortcutVisibleInContextMenu(true);
        m_actions.append({description.type, action});
        hotkeyActions.append(action);
        if (window)
            window->AddAction(description.type, action);
        // Paste stays out of m_selectionActions, so the selection masks never touch it. The other
        // types are just forwarded with their type as the signal's argument.
        if (description.type == Paste) {
            m_pasteAction = action;
            connect(action, &QAction::triggered, this, [this] { OnPasteMenuActionTriggered(); });
        } else {
            m_selectionActions.append({description.type, action});
            const MenuActionType type = description.type;
            connect(action, &QAction::triggered, this, [this, type] { emit editMenuActionTriggered(type); });
        }
    }
    if (window)
        window->AddWorkspaceUser(this);
    // Comes after the loop because it takes all the actions together, with their hotkey tags
    // already set.
    ParseHotkeyActions(hotkeyActions);
    RudidUtil::SubscribeOnClipboardDataChanged([this] { m_clipboard->CheckClipboardHasDataRequest(*this); },
                                               this);
    RegisterOnBus();
    // The subscription reports changes only, so the present content of the clipboard is asked for
    // once here.
    m_clipboard->CheckClipboardHasDataRequest(*this);
    hide();
}

CopyPasteActions::~CopyPasteActions() = default;

// Connects this object to the bus by channel. Signals and slots are given as strings, so renaming
// one or changing its parameters has to be repeated here; the compiler will not notice a mismatch.
void CopyPasteActions::RegisterOnBus()
{
    namespace Int = TirvaneInt::IObjectsConnectorID;
    namespace WorkspaceChannels = Workspace::IObjectsConnectorID;
    using Util::ObjectsConnector;
    ObjectsConnector::registerEmitter(Int::EDIT_MENU_ACTION_TRIGGERED, this,
                                      SIGNAL(editMenuActionTriggered(MenuActionType)));
    ObjectsConnector::registerEmitter(Int::PASTE_IMAGE, this, SIGNAL(pasteImage(QPixmap, QPointF)));
    ObjectsConnector::registerEmitter(Int::EMULATE_USERCLICK_TOOL, this, SIGNAL(emulateUserClick(int, int)));
    ObjectsConnector::registerEmitter(WorkspaceChannels::PASTE_SCENE_ITEMS, this,
                                      SIGNAL(pasteSceneItems(std::string, QPointF)));
    ObjectsConnector::registerEmitter(WorkspaceChannels::OPEN_FILE_IMAGE_PASTE, this,
                                      SIGNAL(openImage(QPixmap)));
    ObjectsConnector::registerReceiver(Int::COPY_FRAME_TO_CLIPBOARD, this,
                                       SLOT(OnCopyFrameToClipboard(SP<const Proc::IDataVideo>)));
    ObjectsConnector::registerReceiver(Int::EDIT_MENU_ACTION_COPY_ENABLE, this,
                                       SLOT(OnCopyEnable(MenuActionType)));
    ObjectsConnector::registerReceiver(Int::SELECTED_AREA_CLICKED_INSIDE, this,
                                       SLOT(OnSelectedAreaClickedInside(MenuActionType)));
    ObjectsConnector::registerReceiver(WorkspaceChannels::COPY_SCENE_ITEMS, this,
                                       SLOT(OnCopySceneItemsToClipboard(std::string)));
}

void CopyPasteActions::EditMainMenuSetup(QMenu* menu)
{
    EditMenuSetup(menu, m_copyEnableMask);
}

// Uses the mask for a click inside the selected area. When the menu hides, the shared actions go
// back to the general mask; otherwise the main menu's shortcuts would keep the state meant for
// this one menu.
void CopyPasteActions::EditContextMenuSetup(QMenu* menu)
{
    EditMenuSetup(menu, m_insideMask);
    if (menu)
        connect(menu, &QMenu::aboutToHide, this, [this] { EnableSelectionActions(m_copyEnableMask); });
}

// Adds all four actions to the menu and refreshes their state each time it is about to show. The
// mask must be a member of this object, not a temporary, because its address is kept for as long
// as the connection exists.
void CopyPasteActions::EditMenuSetup(QMenu* menu, const int& mask)
{
    if (!menu)
        return;
    // Drops the entries of menus destroyed since the last call; their QPointers have become null.
    m_menus.removeAll(QPointer<QMenu>());
    m_menus.append(menu);
    for (const ActionPair& pair : m_actions) {
        if (pair.second)
            menu->addAction(pair.second);
    }
    // The mask is read when the menu shows, so it follows the tool's latest report.
    const int* maskPointer = &mask;
    connect(menu, &QMenu::aboutToShow, this, [this, menu, maskPointer] {
        // Another menu still open would show the same actions, and their state is about to change,
        // so it is closed first.
        for (const QPointer<QMenu>& other : m_menus) {
            if (other && other != menu && other->isVisible())
                other->hide();
        }
        // An action needs its bit in both masks. With copy and delete in the inside mask but cut
        // and copy in the general one, only copy is enabled. For the main menu both masks are the
        // same member, so the AND changes nothing.
        EnableSelectionActions(*maskPointer & m_copyEnableMask);
    });
}

void CopyPasteActions::EnableSelectionActions(int mask)
{
    for (const ActionPair& pair : m_selectionActions) {
        if (pair.second)
            pair.second->setEnabled((pair.first & mask) != 0);
    }
}

void CopyPasteActions::OnCopyEnable(MenuActionType isCopyEnabled)
{
    // Stored as well as applied, since menus combine it with their own mask later.
    m_copyEnableMask = isCopyEnabled;
    EnableSelectionActions(m_copyEnableMask);
}

void CopyPasteActions::OnSelectedAreaClickedInside(MenuActionType isInside)
{
    // Only stored: it takes effect when a context menu shows, not on the actions at once.
    m_insideMask = isInside;
}

void CopyPasteActions::OnCopyFrameToClipboard(const SP<const Proc::IDataVideo>& frame)
{
    m_clipboard->SendToClipboard(*this, frame);
}

void CopyPasteActions::OnCopySceneItemsToClipboard(const std::string& items)
{
    m_clipboard->SendToClipboard(*this, items);
}

void CopyPasteActions::SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller)
{
    // The base class has to know the new controller before the clipboard is asked, because the
    // answer for content other than images depends on it.
    IWorkspaceUser::SetWorkspaceController(controller);
    m_clipboard->CheckClipboardHasDataRequest(*this);
}

// Receives the answer to a clipboard check. An image can be pasted even with no document, since
// SetImage then opens it as a new one; other data needs an open document to go into.
void CopyPasteActions::ClipboardHasData(RudidUtil::ClipboardDataType type)
{
    if (!m_pasteAction)
        return;
    if (type == RudidUtil::ClipboardImage)
        m_pasteAction->setEnabled(true);
    else if (type == RudidUtil::ClipboardNoData)
        m_pasteAction->setEnabled(false);
    else
        m_pasteAction->setEnabled(GetWorkspaceController(false) != nullptr);
}

// Picks the paste position, from weakest to strongest: the middle value (0.5, 0.5), the visible
// centre of the open document's scene, then the position stored on a menu that holds the paste
// action. The first menu with a valid position wins.
void CopyPasteActions::OnPasteMenuActionTriggered()
{
    QPointF position(0.5, 0.5);
    if (const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false))
        position = GetVisibleCenter(document->GetScene());
    if (m_pasteAction) {
        for (QWidget* holder : m_pasteAction->associatedWidgets()) {
            auto* menu = qobject_cast<QMenu*>(holder);
            // The parent widget also holds the action but is no menu; the cast gives null and the
            // invalid variant makes the loop pass over it.
            const QVariant menuPosition =
                menu ? menu->property(PropertyConstants::MENU_POSITION) : QVariant();
            if (menuPosition.isValid()) {
                position = menuPosition.toPointF();
                break;
            }
        }
    }
    // Has to be stored before the request, as SetImage and SetSceneItems read it when the data
    // comes back.
    m_pastePosition = position;
    m_clipboard->ReceiveImageFromClipboardRequest(*this);
}

void CopyPasteActions::SetImage(const QPixmap& image)
{
    if (image.isNull())
        return;
    const std::shared_ptr<IWorkspaceController> document = GetWorkspaceController(false);
    if (!document) {
        // Without a document the image becomes one, and the stored position is not used.
        emit openImage(image);
        return;
    }
    // Asks for the switch to the paste tool. The drawer is then queried, and if the tool did not
    // become current the image is dropped without a paste or a statistics event.
    emit emulateUserClick(DovizIded::IToolsId::CopyPaste, 2);
    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    if (!drawer || drawer->GetCurrentToolID() != DovizIded::IToolsId::CopyPaste)
        return;
    emit pasteImage(image, m_pastePosition);
    if (DovizIded::IStatisticsEventHandler* statistics = document->GetStatisticsEventHandler()) {
        using Stats = DovizIded::IStatisticsEventHandler;
        statistics->TrackEventString(Stats::NAME_COPYPASTE_APPLIED,
                                     {{Stats::KEY_ACTION_NAME, Stats::VAL_COPYPASTE_ACTION_NAME_PASTE_BUF}});
    }
}

void CopyPasteActions::SetSceneItems(const std::string& items)
{
    emit pasteSceneItems(items, m_pastePosition);
}

QString CopyPasteActions::GetProductVersion() const
{
    const auto customization = CopyPasteActionsDetail::Customization();
    return customization ? QString::fromStdString(customization->GetProductVersion().ToString()) : QString();
}

QString CopyPasteActions::GetProductId() const
{
    const auto customization = CopyPasteActionsDetail::Customization();
    return customization ? QString::fromStdString(customization->GetProductId()) : QString();
}

void CopyPasteActions::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

// Finds each action's description by its hotkey tag, as the shown text is already translated and
// cannot serve as a key.
void CopyPasteActions::Retranslate()
{
    for (const ActionPair& pair : m_actions) {
        if (!pair.second)
            continue;
        const QString tag = pair.second->property("hotkeyTag").toString();
        for (const CopyPasteActionsDetail::ActionDescription& description :
             CopyPasteActionsDetail::Descriptions()) {
            if (description.hotkeyTag == tag)
                pair.second->setText(CopyPasteActionsDetail::TranslatedText(description));
        }
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
