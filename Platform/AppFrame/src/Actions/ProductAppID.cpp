/*
 * Converts a product identifier between text and its four parts, organization, product, version
 * and application, joined by colons as in "org:Viewer:2.1:app". Text without a colon is taken as a
 * product name alone. Malformed input raises no error but leaves parts empty or the version unset,
 * which IsValid() then reports.
 */
#include <AppFrame/Actions/ProductAppID.h>

#include <QStringList>

#include <array>

namespace Zelbor {
namespace App {

namespace {

const QChar FIELD_SEPARATOR = QLatin1Char(':');
// A component of -1 means "not given"; parsing, printing and the validity check all rely on it.
const Core::Version NO_VERSION(-1, -1, -1, -1);

}  // namespace

ProductAppID::ProductAppID() : m_version(NO_VERSION) {}

ProductAppID::ProductAppID(const QString& text) : m_version(NO_VERSION)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.contains(FIELD_SEPARATOR)) {
        m_productName = trimmed;
        return;
    }
    const QStringList fields = trimmed.split(FIELD_SEPARATOR);
    // With any other number of fields, as in "org:Viewer:2.1", all parts stay empty.
    if (fields.size() != 4)
        return;
    m_organizationId = fields[0].trimmed();
    m_productName = fields[1].trimmed();
    m_version = ParseVersion(fields[2]);
    m_applicationName = fields[3].trimmed();
}

ProductAppID::ProductAppID(const QString& organizationId, const QString& productName,
                           const Core::Version& version, const QString& applicationName)
    : m_organizationId(organizationId),
      m_productName(productName),
      m_version(version),
      m_applicationName(applicationName)
{
}

bool ProductAppID::IsValid() const
{
    return !m_productName.isEmpty() && m_version.Major() != -1;
}

QString ProductAppID::ToString() const
{
    QStringList numbers;
    // Stops at the first component not given, so 2, 1, -1, -1 prints as "2.1".
    for (std::size_t index = 0; index < 4 && m_version[index] >= 0; ++index)
        numbers.append(QString::number(m_version[index]));
    return QStringList{m_organizationId, m_productName, numbers.join(QLatin1Char('.')), m_applicationName}
        .join(FIELD_SEPARATOR);
}

Core::Version ProductAppID::ParseVersion(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return NO_VERSION;
    const QStringList components = trimmed.split(QLatin1Char('.'));
    // Fewer than four components are accepted and the rest stay -1, but one bad component rejects
    // the whole version.
    if (components.size() > 4)
        return NO_VERSION;
    std::array<int, 4> numbers{-1, -1, -1, -1};
    for (int index = 0; index < components.size(); ++index) {
        const QString& component = components[index];
        bool ok = false;
        const int number = component.toInt(&ok);
        // toInt() accepts a sign, so the first-character test is what rejects "+5".
        if (!ok || number < 0 || component.isEmpty() || !component.at(0).isDigit())
            return NO_VERSION;
        numbers[static_cast<std::size_t>(index)] = number;
    }
    return Core::Version(numbers[0], numbers[1], numbers[2], numbers[3]);
}

}  // namespace App
}  // namespace Zelbor
