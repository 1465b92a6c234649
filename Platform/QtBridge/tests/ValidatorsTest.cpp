/*
 * Feeds whole strings to the email and file name validators and checks the state each gets.
 * Acceptable input is complete, Intermediate input may become so with more typing, and Invalid
 * input is refused. Each test gets its validator for an owner object, checks that the owner is its
 * parent, and runs a table through the shared helper.
 */
#include <QtBridge/Widgets/Validators.h>

#include <gtest/gtest.h>
#include <QObject>
#include <QValidator>

#include <vector>

namespace Zelbor {
namespace Util {
namespace {

struct ValidatorCase
{
    QString input;
    QValidator::State expected;
};

// Checks every case even after one fails, since EXPECT_EQ does not stop the loop; the trace names
// the input concerned.
void ExpectStates(QValidator& validator, const std::vector<ValidatorCase>& cases)
{
    for (const ValidatorCase& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        // validate() takes the text and the cursor by non-const reference and may change both, so
        // it gets copies. The cursor stands at the end, as after typing.
        QString input = c.input;
        int position = input.size();
        EXPECT_EQ(validator.validate(input, position), c.expected);
    }
}

TEST(EmailValidatorTest, AcceptsWellFormedAddressesOnly)
{
    QObject owner;
    // The validator is a child of owner, which deletes it at the end of the test; deleting it here
    // as well would free it twice.
    QValidator* validator = GetEmailValidator(&owner);
    // Stops the test on null, as the pointer is dereferenced below.
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->parent(), &owner);
    ExpectStates(*validator,
                 {
                     {QStringLiteral("user@example.com"), QValidator::Acceptable},
                     {QStringLiteral("first.last+tag@mail.example.co.uk"), QValidator::Acceptable},
                     {QStringLiteral("o'neil_1@sub-domain.example.org"), QValidator::Acceptable},
                     {QStringLiteral("почта@пример.рф"), QValidator::Acceptable},
                     // still being typed
                     {QString(), QValidator::Intermediate},
                     {QStringLiteral("user"), QValidator::Intermediate},
                     {QStringLiteral("user@"), QValidator::Intermediate},
                     {QStringLiteral("user@example"), QValidator::Intermediate},
                     {QStringLiteral("user@example.c"), QValidator::Intermediate},
                     // never an address
                     {QStringLiteral("@example.com"), QValidator::Invalid},
                     {QStringLiteral("us er@example.com"), QValidator::Invalid},
                     {QStringLiteral("user@@example.com"), QValidator::Invalid},
                     {QStringLiteral(".user@example.com"), QValidator::Invalid},
                     {QStringLiteral("user..name@example.com"), QValidator::Invalid},
                     {QStringLiteral("user@-example.com"), QValidator::Invalid},
                     {QStringLiteral("user@example..com"), QValidator::Invalid},
                     {QStringLiteral("user@exa_mple.com"), QValidator::Invalid},
                     {QStringLiteral("<user@example.com>"), QValidator::Invalid},
                     {QString(250, QLatin1Char('a')) + QStringLiteral("@example.com"), QValidator::Invalid},
                 });
}

TEST(FilenameValidatorTest, RefusesWhatCannotBeInAFileName)
{
    QObject owner;
    QValidator* validator = GetFilenameValidator(&owner);
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->parent(), &owner);
    // The slash and the null character are refused, while colon, asterisk, question mark and
    // backslash pass. "." and ".." are not names by themselves, yet must stay Intermediate:
    // refusing the first dot would make ".hidden" impossible to type.
    ExpectStates(*validator, {
                                 {QStringLiteral("holiday photo"), QValidator::Acceptable},
                                 {QStringLiteral(".hidden"), QValidator::Acceptable},
                                 {QStringLiteral("a:b*c?\\d"), QValidator::Acceptable},
                                 {QStringLiteral("Фото 2024"), QValidator::Acceptable},
                                 {QString(), QValidator::Intermediate},
                                 {QStringLiteral("."), QValidator::Intermediate},
                                 {QStringLiteral(".."), QValidator::Intermediate},
                                 {QStringLiteral("photos/holiday"), QValidator::Invalid},
                                 {QStringLiteral("/"), QValidator::Invalid},
                                 {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QValidator::Invalid},
                             });
}

}  // namespace
}  // namespace Util
}  // namespace Zelbor
