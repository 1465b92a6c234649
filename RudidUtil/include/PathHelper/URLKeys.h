#pragma once

#include <PathHelper/PathHelperExport.h>

#include <map>
#include <string>

namespace Zelbor {

// The link keys by number. The application frame's links manager turns a number into the address of the
// running edition; menu actions carry the key text (g_UrlKeysMap) in their "linkTag" property instead.
// Numbers missing here are not used; the gaps keep every key at its number.
enum URLKeys : int
{
    ERASING_OBJECTS_MORE_URL_tooltip = 1,
    BACKGROUND_REMOVAL_MORE_URL_tooltip = 2,
    REMOVE_SKIN_BLEMISHES_URL_menu = 4,
    REMOVE_OBJECTS_URL_menu = 5,
    REMOVE_TIMESTAMP_URL_menu = 6,
    REPLACE_BG_URL_menu = 7,
    ENHANCE_IMAGE_URL_menu = 8,
    ADD_TEXT_AND_WATERMARKS_URL_menu = 9,
    FIX_HORIZONT_URL_menu = 10,
    CROP_URL_menu = 11,
    RESIZE_URL_menu = 12,
    REDUCE_FULL_SIZE_URL_menu = 13,
    CHANGE_IMAGE_FORMAT_URL_menu = 14,
    REVIEW_FOR_APPSTORE_URL = 16,
    HOMEPAGE_URL_menu = 25,
    HOMEPAGE_URL_menuabout = 26,
    HOMEPAGE_URL_socialtab = 27,
    HOMEPAGE_URL = 28,
    DOWNLOAD_URL_checkupdatest = 29,
    HELP_URL_menu = 31,
    LIVECHAT_URL_menu = 32,
    LIVECHAT_URL_other = 33,
    CONTACT_SUPPORT_menu = 40,
    CUSTOM_ABOUT_URL = 43,
    THANK_FOR_INSTALL_URL = 44,
    THANK_FOR_REINSTALL_URL = 45,
    FEEDBACK_URL_POST = 48,
    FEEDBACK_URL_GET = 49,
    NPS_URL_POST = 50,
    PRIVACY_POLICY_URL = 51,
    FORUM_URL_socialtab = 52,
    FORUM_URL_menu = 53,
    INSTAGRAM_URL_socialtab = 54,
    INSTAGRAM_URL_menu = 55,
    FACEBOOK_URL_socialtab = 56,
    FACEBOOK_URL_menu = 57,
    ODNOKLASSNIKI_URL_socialtab = 58,
    ODNOKLASSNIKI_URL_menu = 59,
    GOOGLE_PLUS_URL_socialtab = 60,
    GOOGLE_PLUS_URL_menu = 61,
    VKONTAKTE_URL_socialtab = 62,
    VKONTAKTE_URL_menu = 63,
    YOU_TUBE_URL_socialtab = 64,
    YOU_TUBE_URL_menu = 65,
    DOWNLOAD_MEDIA_CONTENT_URL = 69,
    VIDEO_LESSONS_URL_menu = 75,
    GLIMMORA_AD_BUTTON_URL_ad_button = 77,
    TRY_GLIMMORA_URL_menu = 78,
    COLLECT_EMAIL_URL = 79,
    CHECK_FOR_UPDATES_URL = 80,
    SPARKLE_APPCAST_URL = 81,
    CHANGELOG_URL = 82,
};

// The key text of every number, built when the library loads and never changed.
PATHHELPER_EXPORT extern const std::map<URLKeys, std::string> g_UrlKeysMap;

}  // namespace Zelbor
