/*
 * Keeps integers, booleans and strings in separate maps, so a getter sees only values set with its
 * own type, and one key may sit in several maps at once. The setters and RemoveKey share one
 * counter, which tells a test whether the code under test tried to write.
 */
#pragma once

// A preferences store in memory that counts its writes. Users link AppFrame.
#include <AppFrame/Settings/ISettingsManager.h>

#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace Testing {

class MemoryPreferences : public App::ISettingsManager
{
public:
    bool HasKey(const std::string& key) const override
    {
        return ints.count(key) || bools.count(key) || strings.count(key);
    }
    // A missing key yields the default without storing it: after SetString("a", "5"), GetInt("a",
    // 1) returns 1.
    int GetInt(const std::string& key, int defaultValue) const override
    {
        const auto found = ints.find(key);
        return found != ints.end() ? found->second : defaultValue;
    }
    bool GetBool(const std::string& key, bool defaultValue) const override
    {
        const auto found = bools.find(key);
        return found != bools.end() ? found->second : defaultValue;
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override
    {
        const auto found = strings.find(key);
        return found != strings.end() ? found->second : defaultValue;
    }
    std::vector<unsigned char> GetBytes(const std::string&,
                                        const std::vector<unsigned char>& defaultValue) const override
    {
        return defaultValue;
    }
    void SetInt(const std::string& key, int value) override
    {
        // Counts calls, not changes: setting the same key to 5 twice adds 2 to writes but leaves
        // one entry.
        ++writes;
        ints[key] = value;
    }
    void SetBool(const std::string& key, bool value) override
    {
        ++writes;
        bools[key] = value;
    }
    void SetString(const std::string& key, const std::string& value) override
    {
        ++writes;
        strings[key] = value;
    }
    // Bytes are counted but not kept, so GetBytes still returns its default and HasKey does not
    // see the key.
    void SetBytes(const std::string&, const std::vector<unsigned char>&) override { ++writes; }
    // Clears the key from all three maps, and counts as one write even when no map held it.
    void RemoveKey(const std::string& key) override
    {
        ++writes;
        ints.erase(key);
        bools.erase(key);
        strings.erase(key);
    }

    std::map<std::string, int> ints;
    std::map<std::string, bool> bools;
    std::map<std::string, std::string> strings;
    int writes = 0;
};

}  // namespace Testing
}  // namespace Zelbor
