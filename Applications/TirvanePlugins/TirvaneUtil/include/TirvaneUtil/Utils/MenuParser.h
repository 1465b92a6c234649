#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <FormatInfo/Config/IParserConfigBase.h>

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <string>

namespace Zelbor {
namespace Tirvane {

// Fills the help menu's sub-menu of how-to topics from the embedded configuration "FAQ-utf8-rudid.json":
// each entry becomes an action with the translated title, whose "linkTag" property names the link key
// of the page that explains the topic (the application frame's link handling opens it), or a separator.
// The untranslated title stays in the property "titleNotTranslated" for re-translation.
class TIRVANEUTIL_EXPORT MenuParser : public QObject, public RudidUtil::Config::IParserConfigBase
{
    Q_OBJECT

public:
    static const std::string CONFIG_FILENAME;  // "FAQ-utf8-rudid.json"
    static const std::string ACTIONS;          // "actions"
    static const std::string URL;              // "url"
    static const std::string ID;               // "id"
    static const std::string SEPARATOR;        // "separator"

    // Loads ":/<folder>/configs/FAQ-utf8-rudid.json" into the menu; a configuration that lacks a
    // required key throws Core::JsonException.
    MenuParser(QPointer<QMenu> menu, const std::string& folder, QObject* parent);
    ~MenuParser() override;

    // Builds the entries. Core::JsonException ("Not all required nodes are found in config") without
    // "actions", ("... in current menu action") for an action without "name" or "url"; entries built
    // before stay. A menu left without actions is hidden.
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    // Translates the titles again (after a change of language); the link keys stay.
    void UpdateMenuHeaders();

private:
    QPointer<QMenu> m_menu;
};

}  // namespace Tirvane
}  // namespace Zelbor
