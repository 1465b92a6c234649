/*
 * Reads a JSON property file and hands its top-level properties to a callback, in order. Each
 * Parse call opens and reads the file again, so nothing is cached between calls.
 */
#include <FormatInfo/Config/SimplePropertyConfig.h>

#include <BaseRuntime/DataIO/DataInputString.h>
#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>
#include <BaseRuntime/Exceptions/JsonException.h>
#include <BaseRuntime/Property/PropertySerializer.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <glog/logging.h>

#include <utility>

namespace Zelbor {
namespace RudidUtil {
namespace Config {

SimplePropertyConfig::SimplePropertyConfig(std::string path) : m_path(std::move(path)) {}

// The callback returns true to stop: with three properties and true on the second, the third is
// not visited. The whole text is deserialized first, so a malformed file throws before any
// callback runs.
void SimplePropertyConfig::Parse(const Callback& callback) const
{
    QFile input(QString::fromStdString(m_path));
    if (!input.open(QIODevice::ReadOnly)) {
        BOOST_THROW_EXCEPTION(
            AddStack(Core::CoreException("Cannot read config file: " + input.errorString().toStdString())
                     << TagFilename(m_path)));
    }
    const QByteArray text = input.readAll();

    Core::Property root;
    try {
        Core::DataInputString data(std::string(text.constData(), static_cast<std::size_t>(text.size())));
        Core::PropertySerializer::Deserialize(data, root, true);
    } catch (const Core::JsonException& e) {
        // The exception is caught by reference and rethrown with a bare throw, so the caller
        // receives the same object with the path attached.
        e << TagFilename(m_path);
        throw;
    }
    VLOG(30) << "Read " << root.Count() << " properties from " << m_path;

    for (std::size_t i = 0; i < root.Count(); ++i) {
        if (callback(root[i]))
            break;
    }
}

}  // namespace Config
}  // namespace RudidUtil
}  // namespace Zelbor
