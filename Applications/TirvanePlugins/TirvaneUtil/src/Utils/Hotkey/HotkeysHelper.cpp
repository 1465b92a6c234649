/*
 * Builds the shortcut table from a built-in JSON file, lays the user's file over it and publishes
 * the result through HotkeyManager. The default pass must come first, because the user pass
 * changes only names that are already in the table and sets the others aside for the next save.
 * Changes made through hotkeysMap() reach the handlers only with updateHotkeys() and the disk only
 * with saveHotkeys().
 */
#include <TirvaneUtil/Utils/Hotkey/HotkeysHelper.h>

#include "Utils/Hotkey/HotkeysHelperImpl.h"

#include <TirvaneUtil/Utils/Hotkey/CustomHotkeyButtonHandler.h>
#include <TirvaneUtil/Utils/Hotkey/HotkeyManager.h>
#include <TirvaneUtil/Utils/Paths.h>

#include <AppFrame/Actions/AbstractParser.h>

#include <FormatInfo/Config/BaseConfig.h>
#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/JsonException.h>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/throw_exception.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

const std::string HotkeysHelper::HOTKEY_GROUPS = "HotkeyGroups";
const std::string HotkeysHelper::HOTKEY_GROUP_NAME = "Group";
const std::string HotkeysHelper::HOTKEY_SEQUENCES = "Sequences";
const std::string HotkeysHelper::HOTKEY_PLUGINS = "Plugins";
const std::string HotkeysHelper::HOTKEY_PLUGIN_NAME = "pluginName";
const std::string HotkeysHelper::HOTKEY_NAME = "name";
const std::string HotkeysHelper::HOTKEY_PRIMARY = "primary";
const std::string HotkeysHelper::HOTKEY_SECONDARY = "secondary";
const std::string HotkeysHelper::HOTKEY_EDITABLE = "editable";
const std::string HotkeysHelper::HOTKEY_MAC = "mac";
const std::string HotkeysHelper::RESOURCE_FOLDER = "Common";
const std::string HotkeysHelper::DEFAULT_CONFIG = "Hotkeys.json";
// Gives ":/Common/configs/Hotkeys.json", a Qt resource path. Strings in one source file are
// initialised in the order they are defined, so this one has to stay below the two it is built
// from.
const std::string HotkeysHelper::DEFAULT_CONFIG_PATH = ":/" + RESOURCE_FOLDER + "/configs/" + DEFAULT_CONFIG;

namespace {

const char* const HOTKEYS_TRANSLATION_CONTEXT = "Zelbor::Tirvane::HotkeysHelper";
// Bits of the "editable" number: 2 leaves the primary shortcut editable, 4 the secondary, 6 both,
// and 0 locks both.
constexpr int HOTKEYS_EDITABLE_PRIMARY = 2;
constexpr int HOTKEYS_EDITABLE_SECONDARY = 4;
constexpr int HOTKEYS_EDITABLE_BOTH = HOTKEYS_EDITABLE_PRIMARY | HOTKEYS_EDITABLE_SECONDARY;

[[noreturn]] void HotkeysThrowMissingNodes()
{
    Core::JsonException error;
    error << Core::JsonException::TagParseError("Not all required nodes are found in config");
    BOOST_THROW_EXCEPTION(AddStack(error));
}

// Where "primary", "secondary" and "editable" are read: the "mac" object when there is one (a key it
// lacks takes its default), else the sequence object itself.
SP<const RudidUtil::ISerializer> HotkeysValueSource(const SP<const RudidUtil::ISerializer>& sequence)
{
    if (sequence->Has(HotkeysHelper::HOTKEY_MAC)) {
        if (SP<const RudidUtil::ISerializer> mac = sequence->GetChild(HotkeysHelper::HOTKEY_MAC))
            return mac;
    }
    return sequence;
}

// The text that the parsed shortcut prints is the source string for the translation, so a language
// can assign other keys; without a translation Qt returns the source itself. The result is stored
// as the default too, which makes Reset() go back to the translated shortcut.
KeySequence HotkeysTranslatedDefault(const std::string& text)
{
    const QString portable = KeySequence(QString::fromStdString(text), QString()).toString();
    const QByteArray source = portable.toUtf8();
    const QString translated = QCoreApplication::translate(HOTKEYS_TRANSLATION_CONTEXT, source.constData());
    return KeySequence(translated, translated);
}

}  // namespace

HotkeysHelper::HotkeysHelperImpl::HotkeysHelperImpl(std::vector<std::string> loadedPlugins)
    : m_plugins(std::move(loadedPlugins))
{
}

HotkeysHelper::HotkeysHelperImpl::~HotkeysHelperImpl() = default;

void HotkeysHelper::HotkeysHelperImpl::loadHotkeys(const std::string& file, bool isDefault)
{
    // Has to be set before Parse, since Deserialize compares it with DEFAULT_CONFIG to tell the
    // default pass from the user pass.
    m_file = file;
    // The default table is requested by its bare name, so the resource path is tested as well;
    // parsing is skipped only if neither exists.
    if (!QFile::exists(QString::fromStdString(file)) &&
        !QFile::exists(QString::fromStdString(DEFAULT_CONFIG_PATH)))
        return;
    try {
        if (!RudidUtil::Config::BaseConfig().Parse(*this, RESOURCE_FOLDER, file, true))
            LOG(WARNING) << "No hotkeys read from " << file;
    } catch (...) {
        const std::string text = boost::current_exception_diagnostic_information();
        if (isDefault)
            LOG(ERROR) << text;
        else
            LOG(WARNING) << text;
    }
}

// One loaded plugin is enough: with plugins A and B listed and only B loaded, the result is true.
// A missing or empty list gives false.
bool HotkeysHelper::HotkeysHelperImpl::PluginsLoaded(const SP<const RudidUtil::ISerializer>& sequence) const
{
    const SP<const RudidUtil::ISerializerCollection> plugins = sequence->GetCollection(HOTKEY_PLUGINS);
    if (!plugins)
        return false;
    for (std::size_t index = 0; index < plugins->Count(); ++index) {
        const std::string name = plugins->At(index)->ReadString(HOTKEY_PLUGIN_NAME, std::string());
        if (std::find(m_plugins.begin(), m_plugins.end(), name) != m_plugins.end())
            return true;
    }
    return false;
}

// Keeps one entry for each name in a group. A repeated name overwrites the earlier entry in its
// place, so the last one read wins and the order stays.
void HotkeysHelper::HotkeysHelperImpl::Carry(const std::string& group, CarriedEntry entry)
{
    auto found = std::find_if(m_carried.begin(), m_carried.end(),
                              [&](const CarriedGroup& carried) { return carried.first == group; });
    if (found == m_carried.end()) {
        m_carried.emplace_back(group, std::vector<CarriedEntry>());
        // The end iterator found above is no longer usable after emplace_back, so it is taken
        // anew.
        found = std::prev(m_carried.end());
    }
    auto& entries = found->second;
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const CarriedEntry& carried) { return carried.name == entry.name; });
    if (same != entries.end())
        *same = std::move(entry);
    else
        entries.push_back(std::move(entry));
}

// Runs once for each file and merges group by group. The default pass starts from an empty table,
// while the user pass drops only the entries carried from an earlier read and keeps the table it
// is to change. A missing group list or sequence list ends the pass with an exception, which
// loadHotkeys logs.
void HotkeysHelper::HotkeysHelperImpl::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    const bool isDefault = m_file == DEFAULT_CONFIG;
    if (isDefault)
        groups.clear();
    else
        m_carried.clear();
    const SP<const RudidUtil::ISerializerCollection> groupList =
        serializer ? serializer->GetCollection(HOTKEY_GROUPS) : SP<const RudidUtil::ISerializerCollection>();
    if (!groupList)
        HotkeysThrowMissingNodes();

    for (std::size_t g = 0; g < groupList->Count(); ++g) {
        const SP<const RudidUtil::ISerializer> group = groupList->At(g);
        const SP<const RudidUtil::ISerializerCollection> sequences = group->GetCollection(HOTKEY_SEQUENCES);
        if (!sequences)
            HotkeysThrowMissingNodes();
        const std::string groupName = group->ReadString(HOTKEY_GROUP_NAME, std::string());
        auto existing = std::find_if(groups.begin(), groups.end(),
                                     [&](const HotkeyGroup& known) { return known.first == groupName; });
        std::list<QString> names;
        QHash<QString, HotkeyEntry> hash;
        // The user pass works on a copy of the known group, so names that the user's file leaves
        // out keep their default shortcuts.
        if (!isDefault && existing != groups.end())
            hash = existing->second;

        for (std::size_t s = 0; s < sequences->Count(); ++s) {
            const SP<const RudidUtil::ISerializer> sequence = sequences->At(s);
            // Only an entry that lists plugins depends on them; one without the list is always
            // read.
            if (sequence->Has(HOTKEY_PLUGINS) && !PluginsLoaded(sequence))
                continue;
            const QString name = QString::fromStdString(sequence->ReadString(HOTKEY_NAME, std::string()));
            const SP<const RudidUtil::ISerializer> values = HotkeysValueSource(sequence);
            const std::string primary = values->ReadString(HOTKEY_PRIMARY, std::string());
            const std::string secondary = values->ReadString(HOTKEY_SECONDARY, std::string());
            if (isDefault) {
                HotkeyEntry& entry = hash[name];
                // Both are appended even when the file gives no text, because index 0 must be the
                // primary and index 1 the secondary for the user pass and for Serialize.
                entry.append(HotkeysTranslatedDefault(primary));
                entry.append(HotkeysTranslatedDefault(secondary));
                names.push_back(name);
                const int editable = values->ReadInt(HOTKEY_EDITABLE, HOTKEYS_EDITABLE_BOTH);
                // With 2, the test against 2 passes and the primary stays editable, while 2 & 4 is
                // 0 and locks the secondary. A missing key reads as 6 and locks nothing.
                if (editable != HOTKEYS_EDITABLE_BOTH) {
                    if ((editable & HOTKEYS_EDITABLE_PRIMARY) == 0)
                        entry[0].SetEditable(false);
                    if ((editable & HOTKEYS_EDITABLE_SECONDARY) == 0)
                        entry[1].SetEditable(false);
                }
                continue;
            }
            // A name the defaults lack (its tool did not load) is kept aside for the next save; the
            // rest of the file is still read.
            if (!hash.contains(name) || hash.value(name).isEmpty()) {
                Carry(groupName, CarriedEntry{name, primary, secondary});
                continue;
            }
            HotkeyEntry& entry = hash[name];
            const std::string texts[] = {primary, secondary};
            for (int index = 0; index < 2 && index < entry.size(); ++index) {
                // A locked slot keeps its default whatever the user's file says. Assigning to an
                // editable slot changes the keys but not its stored default or its editable flag,
                // as KeySequence's operator= leaves those alone.
                if (entry[index].Editable())
                    entry[index] = KeySequence(QString::fromStdString(texts[index]), QString());
            }
        }

        // Groups whose entries were all filtered out are not stored. In the user pass a group
        // unknown to the table always ends here, because each of its entries was skipped or
        // carried, so the user's file never adds a group and order keeps its match with groups.
        if (hash.isEmpty())
            continue;
        if (existing != groups.end()) {
            existing->second = hash;
        } else {
            groups.emplace_back(groupName, hash);
            // The hash has no stable order, so the names are kept separately in the order of the
            // file.
            if (isDefault)
                order.push_back(names);
        }
    }
}

// Writes the known groups first, each followed by its carried entries, then the groups that exist
// only as carried ones. Just the name and the two shortcuts are written; the editable flags come
// from the default table at the next start.
void HotkeysHelper::HotkeysHelperImpl::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    const SP<RudidUtil::ISerializerCollection> groupList = serializer->CreateCollection(HOTKEY_GROUPS);
    auto writeEntry = [](const SP<RudidUtil::ISerializerCollection>& list, const QString& name,
                         const std::string& primary, const std::string& secondary) {
        const SP<RudidUtil::ISerializer> item = list->AddElement();
        item->WriteString(HOTKEY_NAME, name.toStdString());
        item->WriteString(HOTKEY_PRIMARY, primary);
        item->WriteString(HOTKEY_SECONDARY, secondary);
    };
    auto carriedOf = [this](const std::string& group) -> const std::vector<CarriedEntry>* {
        for (const CarriedGroup& carried : m_carried) {
            if (carried.first == group)
                return &carried.second;
        }
        return nullptr;
    };

    for (const HotkeyGroup& group : groups) {
        const SP<RudidUtil::ISerializer> item = groupList->AddElement();
        item->WriteString(HOTKEY_GROUP_NAME, group.first);
        const SP<RudidUtil::ISerializerCollection> sequences = item->CreateCollection(HOTKEY_SEQUENCES);
        for (auto entry = group.second.constBegin(); entry != group.second.constEnd(); ++entry) {
            const HotkeyEntry& keys = entry.value();
            writeEntry(sequences, entry.key(),
                       keys.isEmpty() ? std::string() : keys[0].toString().toStdString(),
                       keys.size() < 2 ? std::string() : keys[1].toString().toStdString());
        }
        if (const std::vector<CarriedEntry>* carried = carriedOf(group.first)) {
            for (const CarriedEntry& entry : *carried) {
                // A name that the table holds has been written above with its current keys;
                // writing the carried copy too would give the file two entries for it.
                if (!group.second.contains(entry.name))
                    writeEntry(sequences, entry.name, entry.primary, entry.secondary);
            }
        }
    }
    // For example, a carried group "Brush" that no default group matches gets an element of its
    // own at the end, so its shortcuts survive the save.
    for (const CarriedGroup& carried : m_carried) {
        const bool known = std::any_of(groups.begin(), groups.end(), [&](const HotkeyGroup& group) {
            return group.first == carried.first;
        });
        if (known)
            continue;
        const SP<RudidUtil::ISerializer> item = groupList->AddElement();
        item->WriteString(HOTKEY_GROUP_NAME, carried.first);
        const SP<RudidUtil::ISerializerCollection> sequences = item->CreateCollection(HOTKEY_SEQUENCES);
        for (const CarriedEntry& entry : carried.second)
            writeEntry(sequences, entry.name, entry.primary, entry.secondary);
    }
}

HotkeysHelper::HotkeysHelper(App::AbstractParser& parser, const std::vector<std::string>& loadedPlugins,
                             QObject* parent)
    : m_impl(new HotkeysHelperImpl(loadedPlugins))
{
    // The user's file needs the default table in place; read first, all its entries would be
    // carried instead of applied.
    m_impl->loadHotkeys(DEFAULT_CONFIG, true);
    m_impl->loadHotkeys(UserHotkeysPath(), false);
    // The handler is a Qt child of parent. HotkeyManager watches it through a QPointer, so later
    // updates pass it over once parent has deleted it.
    auto* handler = new CustomHotkeyButtonHandler(parent);
    parser.addHandler(handler);
    HotkeyManager::get().addHandler(handler);
    updateHotkeys();
}

HotkeysHelper::~HotkeysHelper()
{
    delete m_impl;
}

HotkeysHelper::HotkeyGroups& HotkeysHelper::hotkeysMap()
{
    return m_impl->groups;
}

// Takes the position of the group in hotkeysMap() and returns its names as the default file lists
// them. An index past the end throws std::out_of_range.
std::list<QString> HotkeysHelper::hotkeysOrder(size_t group) const
{
    return m_impl->order.at(group);
}

void HotkeysHelper::saveHotkeys()
{
    RudidUtil::Config::BaseConfig::Fill(*m_impl, UserHotkeysPath());
}

// Flattens the groups into one map keyed by name alone. If two groups hold the same name, the
// later one wins: Save as Ctrl+S in the first and F2 in the second is published as F2.
void HotkeysHelper::updateHotkeys()
{
    HotkeyManager::HotkeyMap merged;
    for (const HotkeyGroup& group : m_impl->groups) {
        for (auto entry = group.second.constBegin(); entry != group.second.constEnd(); ++entry)
            merged.insert(entry.key(), entry.value());
    }
    HotkeyManager::get().updateHotkeys(merged);
}

// Loading and saving both take the path from here, so a saved file is the one read at the next
// start.
std::string HotkeysHelper::UserHotkeysPath()
{
    return (GetStandardWritablePath(QStandardPaths::AppLocalDataLocation) + "/UsersHotkeys.json")
        .toStdString();
}

}  // namespace Tirvane
}  // namespace Zelbor
