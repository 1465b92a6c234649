/*
 * Parses a small INI-style text file when the object is built and answers lookups from the
 * resulting map. A key inside a section is stored as "section/key", while keys before the first
 * section or under [General] keep their bare name. Input that cannot be read, is too large or is
 * malformed throws from the constructor, so an object that exists holds a file parsed to its end.
 */
#include <AppFrame/Customization/ConfigFile.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <QFile>
#include <QString>
#include <QStringList>

namespace Zelbor {
namespace App {

namespace {

// Customization files are a few kilobytes; anything far larger is not one.
const qint64 MAX_FILE_SIZE = 1024 * 1024;

[[noreturn]] void Fail(const ioPath& path, const std::string& why)
{
    BOOST_THROW_EXCEPTION(AddStack(ConfigFile::OpenFileError("Cannot open customization file: " + why)
                                   << TagFilename(path.utf8string())));
}

}  // namespace

using OpenFileError = ConfigFile::OpenFileError;
ZELBOR_DEFINE_EXCEPTION(OpenFileError);

ConfigFile::ConfigFile(const ioPath& path) : m_path(path)
{
    QFile file(path.innerTo<QString>());
    if (path.empty() || !file.open(QIODevice::ReadOnly))
        Fail(path, "the file cannot be read");
    if (file.size() > MAX_FILE_SIZE)
        Fail(path, "the file is too large");
    // One byte more than the limit is asked for, so a file that grew after the size check still
    // shows itself by returning 1048577 bytes.
    const QByteArray bytes = file.read(MAX_FILE_SIZE + 1);
    if (bytes.size() > MAX_FILE_SIZE)
        Fail(path, "the file is too large");

    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))  // a byte-order mark some editors write
        text.remove(0, 1);
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int number = 0; number < lines.size(); ++number) {
        const QString line = lines[number].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            if (section == QLatin1String("General"))
                section.clear();
            continue;
        }
        // Only the first '=' splits the line: "url=a?b=c" gives the key "url" and the value
        // "a?b=c". An '=' in first place leaves no key and fails.
        const int equals = line.indexOf(QLatin1Char('='));
        const QString key = equals > 0 ? line.left(equals).trimmed() : QString();
        if (key.isEmpty())
            Fail(path, "line " + std::to_string(number + 1) + " is not \"key=value\"");
        const QString fullKey = section.isEmpty() ? key : section + QLatin1Char('/') + key;
        // A repeated key keeps its last value, and an empty value is stored, so HasKey tells it
        // from a missing key.
        m_values[fullKey.toStdString()] = line.mid(equals + 1).trimmed().toStdString();
    }
}

bool ConfigFile::HasKey(const std::string& key) const
{
    return m_values.count(key) != 0;
}

std::string ConfigFile::GetValue(const std::string& key, const std::string& defaultValue) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? defaultValue : found->second;
}

std::vector<std::string> ConfigFile::GetKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_values.size());
    for (const auto& entry : m_values)
        keys.push_back(entry.first);
    return keys;
}

// The values are laid over a copy, replacing equal keys; this object stays unchanged. Keys must
// already be in the "section/key" form.
ConfigFile ConfigFile::WithValues(const std::map<std::string, std::string>& values) const
{
    ConfigFile copy(*this);
    for (const auto& entry : values)
        copy.m_values[entry.first] = entry.second;
    return copy;
}

}  // namespace App
}  // namespace Zelbor
