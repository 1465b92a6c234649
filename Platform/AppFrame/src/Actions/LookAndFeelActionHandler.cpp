/*
 * Fills tagged menus with one checkable entry per locale or theme and applies the one the user
 * picks. The tag's value decides which kind a menu is; handle() registers and fills it, and
 * update() rebuilds the registered menus. A pick goes through ChooseLocale or ChooseTheme to the
 * manager, after which SyncChecks sets the check marks in the menus from what the manager reports
 * as current.
 */
#include <AppFrame/Actions/LookAndFeelActionHandler.h>

#include <AppFrame/Actions/ActionTags.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>
#include <AppFrame/Translations/LocalizationManager.h>

#include <QtBridge/Widgets/StyledPalette.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QVariant>

#include <utility>

namespace Zelbor {
namespace App {

namespace {

// Marks the actions and groups this handler put into a menu, to replace them when it fills it again.
const char FILLED_BY_HANDLER[] = "lafMenuEntry";

QString MenuKind(const QObject* object)
{
    return object->property(ActionTags::LAF_MENU).toString();
}

}  // namespace

const QString LookAndFeelActionHandler::LOCALE_MENU = QStringLiteral("locale");
const QString LookAndFeelActionHandler::THEME_MENU = QStringLiteral("theme");

LookAndFeelActionHandler::LookAndFeelActionHandler(std::shared_ptr<ILookAndFeelManager> manager,
                                                   QObject* parent)
    : AbstractHandler(parent), m_manager(std::move(manager))
{
    m_tags << QString::fromLatin1(ActionTags::LAF_MENU);
}

LookAndFeelActionHandler::~LookAndFeelActionHandler() = default;

bool LookAndFeelActionHandler::accepts(QObject* object) const
{
    if (!qobject_cast<QMenu*>(object))
        return false;
    const QString kind = MenuKind(object);
    return kind == LOCALE_MENU || kind == THEME_MENU;
}

void LookAndFeelActionHandler::handle(QObject* object)
{
    auto* menu = qobject_cast<QMenu*>(object);
    if (!menu || !accepts(menu))
        return;
    // Menus are held as QPointer, so one destroyed elsewhere reads as null and is skipped by the
    // loops below.
    if (!m_menus.contains(QPointer<QMenu>(menu)))
        m_menus.append(menu);
    Fill(menu);
}

void LookAndFeelActionHandler::update()
{
    for (const auto& menu : m_menus) {
        if (menu)
            Fill(menu);
    }
}

void LookAndFeelActionHandler::Fill(QMenu* menu)
{
    // Deleted later: the menu may be filled again while one of its actions is being triggered.
    for (QAction* action : menu->actions()) {
        if (action->property(FILLED_BY_HANDLER).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    for (auto* group : menu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (group->property(FILLED_BY_HANDLER).toBool()) {
            // The group remains a child of the menu until the event loop deletes it, so clearing
            // the mark keeps another fill from picking it up again.
            group->setProperty(FILLED_BY_HANDLER, false);
            group->deleteLater();
        }
    }
    // The old entries are already removed, so without a manager the menu keeps only the actions
    // that this handler did not add.
    if (!m_manager)
        return;

    const bool locales = MenuKind(menu) == LOCALE_MENU;
    const std::list<std::string> entries =
        locales ? m_manager->GetAvailableLocales() : m_manager->GetThemeNames();
    const std::string current = locales ? m_manager->GetCurrentLocale() : m_manager->GetCurrentTheme();

    auto* group = new QActionGroup(menu);
    group->setProperty(FILLED_BY_HANDLER, true);
    group->setExclusive(true);
    for (const std::string& entry : entries) {
        const QString text =
            locales ? QString::fromStdString(Core::GetLocalizationManager().GetLocaleDisplayName(entry))
                    : QString::fromStdString(entry);
        auto* action = new QAction(text, menu);
        action->setProperty(FILLED_BY_HANDLER, true);
        // The raw identifier is kept as data because a locale's text is a display name; SyncChecks
        // compares this data with the current value.
        action->setData(QString::fromStdString(entry));
        action->setCheckable(true);
        // Setting the check emits toggled but not triggered, so filling a menu does not apply
        // anything.
        action->setChecked(entry == current);
        action->setActionGroup(group);
        // The entry is captured by value, since the list it comes from ends with this call.
        connect(action, &QAction::triggered, this, [this, locales, entry]() {
            if (locales)
                ChooseLocale(entry);
            else
                ChooseTheme(entry);
        });
        menu->addAction(action);
    }
}

void LookAndFeelActionHandler::ChooseLocale(const std::string& locale)
{
    const std::string before = m_manager->GetCurrentLocale();
    m_manager->ApplyLocale(locale);
    // Read back rather than taken from the argument, so the signal reports the locale really in
    // force and is sent only when it differs from the one before.
    const std::string now = m_manager->GetCurrentLocale();
    SyncChecks();
    if (now != before)
        emit localeChanged(now);
}

void LookAndFeelActionHandler::ChooseTheme(const std::string& theme)
{
    m_manager->ApplyTheme(theme);
    // A style sheet needs a QApplication; under a plain QCoreApplication the theme is applied in
    // the manager only.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qApp->setStyleSheet(QString::fromStdString(m_manager->GetStyleSheet()));
        Util::StyledPalette palette;
        // Widgets are normally polished when first shown. This one is a short-lived local, so it
        // is polished explicitly to take on the new style sheet.
        palette.ensurePolished();
    }
    SyncChecks();
}

void LookAndFeelActionHandler::SyncChecks()
{
    // A click has already moved the check mark, so this puts it back if the manager kept its old
    // value, and also updates other menus of the same kind.
    for (const auto& menu : m_menus) {
        if (!menu)
            continue;
        const bool locales = MenuKind(menu) == LOCALE_MENU;
        const QString current =
            QString::fromStdString(locales ? m_manager->GetCurrentLocale() : m_manager->GetCurrentTheme());
        for (QAction* action : menu->actions()) {
            if (action->property(FILLED_BY_HANDLER).toBool())
                action->setChecked(action->data().toString() == current);
        }
    }
}

}  // namespace App
}  // namespace Zelbor
