#pragma once

#include <AppFrame/AppFrameExport.h>
#include <AppFrame/Links/ILinksManager.h>
#include <AppFrame/Links/UrlOpener.h>

#include <map>
#include <mutex>
#include <string>

namespace Zelbor {
namespace App {

class ConfigFile;

// The links of an edition: a table from key text to address. Key numbers are turned into key texts by
// the link-key table of the application (1 "ERASING_OBJECTS_MORE_URL_tooltip" ... 82 "CHANGELOG_URL";
// numbers in its gaps have no key). Addresses are used as written; the one of
// "DOWNLOAD_MEDIA_CONTENT_URL" (69) is a template whose markers %1, %2 and %3 stand for a resource's
// folder, name and extension.
class APPFRAME_EXPORT LinksManager : public ILinksManager
{
public:
    // The section of a customization file that holds the addresses, one "KEY=address" line each.
    static const std::string SECTION;

    LinksManager() = default;
    explicit LinksManager(std::map<std::string, QString> addresses);
    // The addresses of the file's SECTION.
    static std::map<std::string, QString> ReadAddresses(const ConfigFile& file);

    // The key text of a key number; empty for a number that names no key.
    static std::string KeyText(int key);

    QString GetUrl(int key) const override;
    QString GetUrl(const std::string& key) const override;
    bool OpenUrl(int key) override;
    bool OpenUrl(const std::string& key) override;

    // Replaces what opens addresses (OpenUrlOnDesktop by default; an empty opener restores it). Only
    // addresses that IsOpenableUrl accepts reach the opener.
    void SetUrlOpener(UrlOpener opener);

private:
    std::map<std::string, QString> m_addresses;
    mutable std::mutex m_mutex;
    UrlOpener m_opener = OpenUrlOnDesktop;
};

}  // namespace App
}  // namespace Zelbor
