/*
 * Moves JSON configurations between files and parser objects. Parse resolves the path, reads the
 * whole file, builds a serializer tree from it and passes the "config" node through the virtual
 * Apply to the parser, whose Deserialize does the reading. Fill goes the other way: the parser
 * serializes into a fresh "config" node and the tree is saved as JSON text. Parse can report bad
 * JSON by its return value, while Fill reports a failed write by throwing.
 */
#include <FormatInfo/Config/BaseConfig.h>

#include <FormatInfo/Config/IParserConfigBase.h>
#include <FormatInfo/Serialization/SerializerString.h>

#include "Serialization/JsonTree.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>
#include <BaseRuntime/Exceptions/JsonException.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <glog/logging.h>
#include <boost/exception/get_error_info.hpp>

namespace Zelbor {
namespace RudidUtil {
namespace Config {
namespace {

const std::string CONFIG_KEY = "config";
const std::string SCHEMA_VERSION_KEY = "schemaVersion";
const std::string CONFIGS_FOLDER = "configs";
const int SCHEMA_VERSION = 0;

QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QString ConfigPath(const std::string& folder, const std::string& file)
{
    const QString name = ToQString(file);
    // With folder "Effects", "a.json" becomes ":/Effects/configs/a.json", while ":/x/a.json" is
    // returned as it stands.
    if (folder.empty() || name.startsWith(QLatin1String(":/")) || QDir::isAbsolutePath(name))
        return name;
    return BaseConfig::ResourcePath(folder, file, CONFIGS_FOLDER);
}

std::string ParseErrorOf(const Core::JsonException& e)
{
    // Null when the exception was thrown without a parse reason; the log line then ends in an
    // empty text.
    const std::string* reason = boost::get_error_info<Core::JsonException::TagParseError>(e);
    return reason ? *reason : std::string();
}

}  // namespace

BaseConfig::BaseConfig() = default;

BaseConfig::~BaseConfig() = default;

QString BaseConfig::ResourcePath(const std::string& subfolder, const std::string& file,
                                 const std::string& folder)
{
    // The folder goes before the file here, unlike in the parameter list. One arg call fills all
    // three places at once, so a "%1" inside a name is not substituted again.
    return QStringLiteral(":/%1/%2/%3").arg(ToQString(subfolder), ToQString(folder), ToQString(file));
}

bool BaseConfig::Parse(IParserConfigBase& parser, const std::string& folder, const std::string& file,
                       bool strict)
{
    const QString path = ConfigPath(folder, file);
    const std::string pathText = path.toStdString();
    QFile input(path);
    // Checked apart from open so that an absent file leaves only a verbose log entry, while one
    // that exists but cannot be opened gives a warning.
    if (!input.exists()) {
        VLOG(30) << "No config file " << pathText;
        return false;
    }
    if (!input.open(QIODevice::ReadOnly)) {
        LOG(WARNING) << "Cannot open config file " << pathText << ": " << input.errorString().toStdString();
        return false;
    }
    const QByteArray text = input.readAll();

    try {
        const SP<SerializerString> root =
            SerializerString::Create(std::string(text.constData(), static_cast<std::size_t>(text.size())));
        SP<const ISerializer> config = root->GetChild(CONFIG_KEY);
        if (!config)
            config = root;
        // Inside the try, so errors raised by the parser are handled like malformed text. Nothing
        // is rolled back: after a failure the parser keeps whatever it had already taken in.
        Apply(parser, config);
    } catch (const Core::JsonException& e) {
        // A file name attached deeper down is kept, since attaching another would replace it.
        if (!boost::get_error_info<TagFilename>(e))
            e << TagFilename(pathText);
        if (strict)
            throw;
        LOG(WARNING) << "Cannot parse config file " << pathText << ": " << e.what() << " " << ParseErrorOf(e);
        return false;
    }
    VLOG(30) << "Parsed config file " << pathText;
    return true;
}

void BaseConfig::Apply(IParserConfigBase& parser, const SP<const ISerializer>& config)
{
    parser.Deserialize(config);
}

void BaseConfig::Fill(const IParserConfigBase& parser, const std::string& path)
{
    const SP<SerializerString> root = SerializerString::Create();
    const SP<ISerializer> config = root->CreateChild(CONFIG_KEY);
    // Written before the parser runs, so a parser that writes the same key replaces this value.
    config->WriteInt(SCHEMA_VERSION_KEY, SCHEMA_VERSION);
    parser.Serialize(config);
    const QByteArray text = JsonTree::ToJson(root->GetProperty(), true);

    const QString target = ToQString(path);
    QSaveFile output(target);
    // The order matters: each step runs only if the one before succeeded. QSaveFile writes to a
    // temporary file and replaces the target at commit, so a short write leaves an existing
    // configuration as it was.
    const bool written = QDir().mkpath(QFileInfo(target).absolutePath()) &&
                         output.open(QIODevice::WriteOnly) && output.write(text) == text.size() &&
                         output.commit();
    if (!written) {
        BOOST_THROW_EXCEPTION(
            AddStack(Core::CoreException("Cannot write config file: " + output.errorString().toStdString())
                     << TagFilename(path)));
    }
    VLOG(30) << "Wrote config file " << path;
}

}  // namespace Config
}  // namespace RudidUtil
}  // namespace Zelbor
