/*
 * Fills a menu with link actions and separators read from a JSON config. The constructor hands
 * this object to the config parser, and Deserialize turns each item of the collection into a menu
 * entry. The link and the untranslated title stay on the action as properties, so
 * UpdateMenuHeaders can translate the titles again without reading the config.
 */
#include <TirvaneUtil/Utils/MenuParser.h>

#include <FormatInfo/Config/BaseConfig.h>
#include <FormatInfo/Serialization/ISerializer.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/JsonException.h>

#include <QAction>
#include <QVariant>

namespace Zelbor {
namespace Tirvane {

namespace {

const char* const LINK_TAG = "linkTag";
const char* const TITLE_NOT_TRANSLATED = "titleNotTranslated";

[[noreturn]] void ThrowMissingNodes(const std::string& text)
{
    Core::JsonException error;
    error << Core::JsonException::TagParseError(text);
    BOOST_THROW_EXCEPTION(AddStack(error));
}

}  // namespace

const std::string MenuParser::CONFIG_FILENAME = "FAQ-utf8-rudid.json";
const std::string MenuParser::ACTIONS = "actions";
const std::string MenuParser::URL = "url";
const std::string MenuParser::ID = "id";
const std::string MenuParser::SEPARATOR = "separator";

MenuParser::MenuParser(QPointer<QMenu> menu, const std::string& folder, QObject* parent)
    : QObject(parent), m_menu(std::move(menu))
{
    RudidUtil::Config::BaseConfig().Parse(*this, folder, CONFIG_FILENAME, true);
}

MenuParser::~MenuParser() = default;

void MenuParser::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    const std::string& NAME = RudidUtil::Settings::EffectInfo::KEY_NAME;
    const SP<const RudidUtil::ISerializerCollection> actions =
        serializer ? serializer->GetCollection(ACTIONS) : SP<const RudidUtil::ISerializerCollection>();
    // Checked before the menu, so a config without actions throws even when the menu is already
    // gone.
    if (!actions)
        ThrowMissingNodes("Not all required nodes are found in config");
    if (!m_menu)
        return;

    for (std::size_t index = 0; index < actions->Count(); ++index) {
        const SP<const RudidUtil::ISerializer> item = actions->At(index);
        // An item that has the separator key needs neither url nor name. A bad item throws at
        // once, with the entries before it already in the menu.
        if (!item->Has(SEPARATOR) && (!item->Has(URL) || !item->Has(NAME)))
            ThrowMissingNodes("Not all required nodes are found in current menu action");
        if (item->ReadBool(SEPARATOR, false)) {
            m_menu->addSeparator();
            continue;
        }
        const std::string name = item->ReadString(NAME, std::string());
        // The name from the config is itself the translation key.
        const QString title = tr(name.c_str());
        // The menu is the parent and deletes the action with itself.
        auto* action = new QAction(title, m_menu.data());
        const std::string id = item->ReadString(ID, std::string());
        if (!id.empty())
            action->setObjectName(QString::fromStdString(id));
        action->setIconText(title);
        action->setToolTip(title);
        action->setProperty(LINK_TAG, QString::fromStdString(item->ReadString(URL, std::string())));
        action->setProperty(TITLE_NOT_TRANSLATED, QString::fromStdString(name));
        m_menu->addAction(action);
    }
    // Hides the menu's own entry when there is nothing to open.
    if (m_menu->actions().isEmpty())
        m_menu->menuAction()->setVisible(false);
}

void MenuParser::UpdateMenuHeaders()
{
    if (!m_menu)
        return;
    for (QAction* action : m_menu->actions()) {
        if (action->isSeparator())
            continue;
        // Relies on the property set in Deserialize: the shown text is already translated and
        // can't serve as the key.
        const QString title = tr(action->property(TITLE_NOT_TRANSLATED).toString().toUtf8().constData());
        action->setText(title);
        action->setIconText(title);
        action->setToolTip(title);
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
