#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace Zelbor {
namespace Tirvane {

// The kind of text a rename template generates.
enum class RenameSettingsMode : std::int32_t
{
    Text = 0,      // the template's text
    Number = 1,    // the counter, zero-padded to the digit count
    Date = 2,      // "yyyy_MM_dd"
    DateTime = 3,  // "yyyy_MM_dd-hh_mm_ss"
};

// How to rename the files of a series: a generated text goes before the base name, after it, or in its
// place; folder and extension stay. In Number mode every use hands out the next number.
class TIRVANEUTIL_EXPORT RenameSettings
{
public:
    // Where the generated text goes.
    enum Where : std::int32_t
    {
        Before = 0,   // "<generated>_<base name>"
        After = 1,    // "<base name>_<generated>"
        Replace = 2,  // "<generated>"
    };

    // Mode Text, where Before. The number text gives the start number (0 when it is no decimal integer)
    // and, by its length, the digit count.
    RenameSettings(const QString& text, const QString& number);

    void SetMode(RenameSettingsMode mode) { m_mode = mode; }
    void SetWhere(Where where) { m_where = where; }
    void SetText(const QString& text) { m_text = text; }
    // Start number, digit count and counter, as the constructor sets them.
    void SetNumber(const QString& number);

    // The counter back to the start number.
    void Reset() const { m_counter = m_startNumber; }
    // Whether using the template changes it (mode Number).
    bool IsMutable() const { return m_mode == RenameSettingsMode::Number; }

    // The generated text; in mode Number the counter then moves on. std::logic_error "Unknown rename mode"
    // for a mode out of the enumeration.
    QString Generate(const QDateTime& time) const;
    // The new base name; std::logic_error "Unknown where type" for a place out of the enumeration.
    QString Generate(const QString& baseName, const QString& generated) const;
    // The new path of the file.
    QString operator()(const QString& filePath, const QDateTime& time) const;

private:
    RenameSettingsMode m_mode = RenameSettingsMode::Text;
    Where m_where = Before;
    QString m_text;
    int m_startNumber = 0;
    int m_digitCount = 0;
    mutable int m_counter = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
