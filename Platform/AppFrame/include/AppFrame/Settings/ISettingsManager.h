#pragma once

#include <AppFrame/AppFrameExport.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace App {

// A preferences store: integers, booleans, texts (UTF-8) and byte vectors under text keys. Every read
// takes the value returned when the key is absent. A value written is read back unchanged in the same
// run and, through a new store of the same name, in later runs.
class APPFRAME_EXPORT ISettingsManager
{
public:
    // Keys of the e-mail sign-up, installation and start records, and the name of the separate store
    // that holds the e-mail keys; defined by this library.
    static const std::string KEY_EMAIL_REGISTERED;  // "IsRegUser"
    static const std::string KEY_EMAIL_SUBSCRIBE;   // "isConfirmed"
    static const std::string KEY_EMAIL;             // "UserEmail"
    static const std::string KEY_USERNAME;          // "UserName"
    static const std::string KEY_PREFERRED_BROWSER;
    static const std::string KEY_INSTALLER_BROWSER;
    static const std::string KEY_INSTALLER_DATETIME;
    static const std::string KEY_INSTALL_DATE;
    static const std::string KEY_ARCHITECT_BITS;
    static const std::string KEY_APPLICATION_PATH;
    static const std::string KEY_HELPME_EMAIL;
    static const std::string KEY_FIRST_START_DATE;  // "DateOfFirstStart"
    static const std::string KEY_BROKEN_PLUGINS;
    static const std::string NAME_EMAIL_SETTINGS;  // "Mail"

    // The update and statistics keys and their defaults. Declared here, defined once by the
    // application's shared utility library (TirvaneUtil), which every user of them links.
    static const std::string KEY_AUTOUPDATE;
    static const std::string KEY_STATISTICS;
    static const std::string KEY_UPDATE_VERSION_TO_SKIP;
    static const std::string KEY_BACKGROUND_DOWNLOAD_UPDATE;
    static const bool DEFAULT_AUTOUPDATE;
    static const bool DEFAULT_STATISTICS;
    static const bool DEFAULT_BACKGROUND_DOWNLOAD_UPDATE;

    virtual ~ISettingsManager();

    virtual bool HasKey(const std::string& key) const = 0;

    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual std::vector<unsigned char> GetBytes(const std::string& key,
                                                const std::vector<unsigned char>& defaultValue) const = 0;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetBytes(const std::string& key, const std::vector<unsigned char>& value) = 0;
    // Forgets the key's value; nothing when the key has none.
    virtual void RemoveKey(const std::string& key) = 0;
};

}  // namespace App
}  // namespace Zelbor
