#pragma once

#include <AppFrame/AppFrameExport.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <QString>

#include <memory>
#include <mutex>

class QSettings;

namespace Zelbor {
namespace App {

// The preferences store of one name: the file "<organization>/<storeName>.conf" in the user's
// configuration folder (XDG_CONFIG_HOME, else ~/.config), written through at every change. Two stores
// of the same name in one process share their values.
//
// While writes are held (the program holds them from its start to its window's first paint), changes are
// kept in memory and read back as usual, and every store writes its file once when they are released or
// when it goes: each write puts the file safely on disk, which the start would otherwise wait for at
// every preference it sets.
//
// Names are file names of their own: letters, digits, blanks, '.', '_' and '-', not starting with '.';
// anything else (an empty name, a path) is refused with std::invalid_argument. Empty keys are not
// stored: reads give the default, writes are ignored with a warning. Safe to use from several threads.
class APPFRAME_EXPORT SettingsManager : public ISettingsManager
{
public:
    SettingsManager(const QString& storeName, const QString& organization);
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;
    ~SettingsManager() override;

    // The file the values live in.
    QString FilePath() const;

    bool HasKey(const std::string& key) const override;

    int GetInt(const std::string& key, int defaultValue) const override;
    bool GetBool(const std::string& key, bool defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    std::vector<unsigned char> GetBytes(const std::string& key,
                                        const std::vector<unsigned char>& defaultValue) const override;

    void SetInt(const std::string& key, int value) override;
    void SetBool(const std::string& key, bool value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetBytes(const std::string& key, const std::vector<unsigned char>& value) override;
    void RemoveKey(const std::string& key) override;

    // Process-wide: from HoldWrites on, changes wait in memory; ReleaseWrites writes every store that has
    // some and lets later changes through again.
    static void HoldWrites();
    static void ReleaseWrites();
    static bool AreWritesHeld();

private:
    // Writes the file (under m_mutex).
    void Sync();

    template <class Write>
    void Store(const std::string& key, Write write);

    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace App
}  // namespace Zelbor
