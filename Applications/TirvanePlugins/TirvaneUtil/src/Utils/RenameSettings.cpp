/*
 * Builds a new file path from an old one: a generated part is joined to the old base name or
 * replaces it, then the folder and the extension are put back. Each generated number advances the
 * counter, even through the const methods, so the order of calls decides which file gets which
 * number.
 */
#include <TirvaneUtil/Utils/RenameSettings.h>

#include <boost/throw_exception.hpp>

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace Zelbor {
namespace Tirvane {

RenameSettings::RenameSettings(const QString& text, const QString& number) : m_text(text)
{
    SetNumber(number);
}

// The length of the text sets the zero padding: "007" gives 007, then 008. Text that is no integer
// counts from 0 at its own length, so "abc" gives 000. Each call restarts the counter.
void RenameSettings::SetNumber(const QString& number)
{
    bool ok = false;
    const int value = number.toInt(&ok, 10);
    m_startNumber = ok ? value : 0;
    m_digitCount = number.length();
    m_counter = m_startNumber;
}

QString RenameSettings::Generate(const QDateTime& time) const
{
    switch (m_mode) {
        case RenameSettingsMode::Text:
            return m_text;
        case RenameSettingsMode::Number:
            return QStringLiteral("%1").arg(m_counter++, m_digitCount, 10, QLatin1Char('0'));
        case RenameSettingsMode::Date:
            return time.toString(QStringLiteral("yyyy_MM_dd"));
        case RenameSettingsMode::DateTime:
            return time.toString(QStringLiteral("yyyy_MM_dd-hh_mm_ss"));
    }
    BOOST_THROW_EXCEPTION(std::logic_error("Unknown rename mode"));
}

QString RenameSettings::Generate(const QString& baseName, const QString& generated) const
{
    switch (m_where) {
        case Before:
            // Both values go into one arg call, so a "%1" inside a file name is not replaced in
            // turn.
            return QStringLiteral("%1_%2").arg(generated, baseName);
        case After:
            return QStringLiteral("%2_%1").arg(generated, baseName);
        case Replace:
            return generated;
    }
    BOOST_THROW_EXCEPTION(std::logic_error("Unknown where type"));
}

QString RenameSettings::operator()(const QString& filePath, const QDateTime& time) const
{
    const QFileInfo info(filePath);
    QString folder = info.dir().path();
    // A bare file name has the folder "."; clearing it keeps the result bare as well.
    if (folder == QLatin1String("."))
        folder.clear();
    if (!folder.isEmpty())
        folder += QDir::separator();
    QString extension = info.suffix();
    if (!extension.isEmpty())
        extension.prepend(QLatin1Char('.'));
    const QString generated = Generate(time);
    return QDir::cleanPath(folder + Generate(info.completeBaseName(), generated) + extension);
}

}  // namespace Tirvane
}  // namespace Zelbor
