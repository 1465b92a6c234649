/*
 * Maps link keys, given as text or as a number, to addresses and opens them. ReadAddresses
 * collects the addresses from the Links section of a customization file, and the constructor takes
 * the finished map. Calls with a number are turned into text by KeyText and then follow the same
 * path as the others. OpenUrl checks the address with IsOpenableUrl before it reaches the
 * replaceable opener, which is the part guarded by the mutex.
 */
#include <AppFrame/Links/LinksManager.h>

#include <AppFrame/Customization/ConfigFile.h>

#include <glog/logging.h>

#include <utility>

namespace Zelbor {
namespace App {

namespace {

// The link keys by number; the numbers missing here are not used.
const std::map<int, std::string>& KeyTable()
{
    // Built on the first call and then shared; the initialization of a function's static is
    // thread-safe in C++.
    static const std::map<int, std::string> table = {
        {1, "ERASING_OBJECTS_MORE_URL_tooltip"},
        {2, "BACKGROUND_REMOVAL_MORE_URL_tooltip"},
        {4, "REMOVE_SKIN_BLEMISHES_URL_menu"},
        {5, "REMOVE_OBJECTS_URL_menu"},
        {6, "REMOVE_TIMESTAMP_URL_menu"},
        {7, "REPLACE_BG_URL_menu"},
        {8, "ENHANCE_IMAGE_URL_menu"},
        {9, "ADD_TEXT_AND_WATERMARKS_URL_menu"},
        {10, "FIX_HORIZONT_URL_menu"},
        {11, "CROP_URL_menu"},
        {12, "RESIZE_URL_menu"},
        {13, "REDUCE_FULL_SIZE_URL_menu"},
        {14, "CHANGE_IMAGE_FORMAT_URL_menu"},
        {16, "REVIEW_FOR_APPSTORE_URL"},
        {25, "HOMEPAGE_URL_menu"},
        {26, "HOMEPAGE_URL_menuabout"},
        {27, "HOMEPAGE_URL_socialtab"},
        {28, "HOMEPAGE_URL"},
        {29, "DOWNLOAD_URL_checkupdatest"},
        {31, "HELP_URL_menu"},
        {32, "LIVECHAT_URL_menu"},
        {33, "LIVECHAT_URL_other"},
        {40, "CONTACT_SUPPORT_menu"},
        {43, "CUSTOM_ABOUT_URL"},
        {44, "THANK_FOR_INSTALL_URL"},
        {45, "THANK_FOR_REINSTALL_URL"},
        {48, "FEEDBACK_URL_POST"},
        {49, "FEEDBACK_URL_GET"},
        {50, "NPS_URL_POST"},
        {51, "PRIVACY_POLICY_URL"},
        {52, "FORUM_URL_socialtab"},
        {53, "FORUM_URL_menu"},
        {54, "INSTAGRAM_URL_socialtab"},
        {55, "INSTAGRAM_URL_menu"},
        {56, "FACEBOOK_URL_socialtab"},
        {57, "FACEBOOK_URL_menu"},
        {58, "ODNOKLASSNIKI_URL_socialtab"},
        {59, "ODNOKLASSNIKI_URL_menu"},
        {60, "GOOGLE_PLUS_URL_socialtab"},
        {61, "GOOGLE_PLUS_URL_menu"},
        {62, "VKONTAKTE_URL_socialtab"},
        {63, "VKONTAKTE_URL_menu"},
        {64, "YOU_TUBE_URL_socialtab"},
        {65, "YOU_TUBE_URL_menu"},
        {69, "DOWNLOAD_MEDIA_CONTENT_URL"},
        {75, "VIDEO_LESSONS_URL_menu"},
        {77, "GLIMMORA_AD_BUTTON_URL_ad_button"},
        {78, "TRY_GLIMMORA_URL_menu"},
        {79, "COLLECT_EMAIL_URL"},
        {80, "CHECK_FOR_UPDATES_URL"},
        {81, "SPARKLE_APPCAST_URL"},
        {82, "CHANGELOG_URL"},
    };
    return table;
}

}  // namespace

const std::string LinksManager::SECTION = "Links";

LinksManager::LinksManager(std::map<std::string, QString> addresses) : m_addresses(std::move(addresses)) {}

// Takes the keys that start with "Links/" and cuts off those 6 characters: "Links/HOMEPAGE_URL"
// becomes "HOMEPAGE_URL". Keys of other sections are passed over.
std::map<std::string, QString> LinksManager::ReadAddresses(const ConfigFile& file)
{
    const std::string prefix = SECTION + "/";
    std::map<std::string, QString> addresses;
    for (const std::string& key : file.GetKeys()) {
        if (key.compare(0, prefix.size(), prefix) == 0)
            addresses[key.substr(prefix.size())] = QString::fromStdString(file.GetValue(key));
    }
    return addresses;
}

// A number that is not in the table, such as 3, gives an empty key.
std::string LinksManager::KeyText(int key)
{
    const auto found = KeyTable().find(key);
    return found == KeyTable().end() ? std::string() : found->second;
}

QString LinksManager::GetUrl(int key) const
{
    return GetUrl(KeyText(key));
}

// An unknown key gives a null QString, which OpenUrl treats like an address left empty in the
// file.
QString LinksManager::GetUrl(const std::string& key) const
{
    const auto found = m_addresses.find(key);
    return found == m_addresses.end() ? QString() : found->second;
}

bool LinksManager::OpenUrl(int key)
{
    return OpenUrl(KeyText(key));
}

// Returns false when there is no address or it is refused; otherwise the result is whatever the
// opener reports.
bool LinksManager::OpenUrl(const std::string& key)
{
    const QString address = GetUrl(key);
    if (address.isEmpty()) {
        LOG(WARNING) << "No address for the link \"" << key << "\"";
        return false;
    }
    // Strict parsing makes a malformed address invalid instead of repairing it, and IsOpenableUrl
    // then turns it down.
    const QUrl url(address, QUrl::StrictMode);
    if (!IsOpenableUrl(url)) {
        LOG(WARNING) << "Refused to open the link \"" << key << "\"";
        return false;
    }
    // The opener is copied under the lock and called without it, so it may take its time or call
    // SetUrlOpener itself.
    UrlOpener opener;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        opener = m_opener;
    }
    return opener(url);
}

// An empty function puts the desktop opener back, so that no empty opener is stored here and then
// called by OpenUrl.
void LinksManager::SetUrlOpener(UrlOpener opener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_opener = opener ? std::move(opener) : UrlOpener(OpenUrlOnDesktop);
}

}  // namespace App
}  // namespace Zelbor
