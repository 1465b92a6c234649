/*
 * Supplies input validators for e-mail addresses and file names. Both tell text that can still
 * become valid (Intermediate) from text that no further typing can mend (Invalid), which an input
 * field refuses.
 */
#include <QtBridge/Widgets/Validators.h>

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QValidator>

namespace Zelbor {
namespace Util {
namespace {

const int MAX_EMAIL_LENGTH = 254;

// Dot-separated atoms before the "@"; dot-separated labels after it (no leading or trailing hyphen),
// ending in a top-level domain of letters.
const char* const EMAIL_PATTERN = R"([\p{L}\p{N}!#$%&'*+/=?^_`{|}~-]+(?:\.[\p{L}\p{N}!#$%&'*+/=?^_`{|}~-]+)*)"
                                  R"(@(?:[\p{L}\p{N}](?:[\p{L}\p{N}-]{0,61}[\p{L}\p{N}])?\.)+\p{L}{2,63})";

// The validator matches the whole input, so the pattern needs no anchors. A domain label is one
// character, or two outer ones with up to 61 between them, hence at most 63.
class EmailValidator : public QRegularExpressionValidator
{
public:
    explicit EmailValidator(QObject* parent)
        : QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(EMAIL_PATTERN),
                                                         QRegularExpression::UseUnicodePropertiesOption),
                                      parent)
    {
    }

    State validate(QString& input, int& position) const override
    {
        // Tested first, since the pattern puts no limit on the total length.
        if (input.size() > MAX_EMAIL_LENGTH)
            return Invalid;
        return QRegularExpressionValidator::validate(input, position);
    }
};

class FilenameValidator : public QValidator
{
public:
    explicit FilenameValidator(QObject* parent) : QValidator(parent) {}

    State validate(QString& input, int&) const override
    {
        // A slash separates folders and a zero character ends a path, so neither can be part of a
        // name.
        if (input.contains(QLatin1Char('/')) || input.contains(QChar(0)))
            return Invalid;
        // Not valid as names, yet possible beginnings of one: "." may grow into ".profile".
        if (input.isEmpty() || input == QLatin1String(".") || input == QLatin1String(".."))
            return Intermediate;
        return Acceptable;
    }
};

}  // namespace

// The parent owns the validator; with a null parent the caller has to delete it.
QValidator* GetEmailValidator(QObject* parent)
{
    return new EmailValidator(parent);
}

QValidator* GetFilenameValidator(QObject* parent)
{
    return new FilenameValidator(parent);
}

}  // namespace Util
}  // namespace Zelbor
