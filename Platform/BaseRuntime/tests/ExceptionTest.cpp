/*
 * Checks what the exception classes carry and how they read as text. The class table is run by one
 * loop: a case throws through its own callable, the error is kept as an exception_ptr, and it is
 * rethrown once for each type it must be catchable as and once more to read its attached boost
 * error info. The later tests look at the texts made from errors, where exceptions with boost
 * error info keep the stack apart from what() and plain standard ones get it appended to what().
 * The stack text tests throw through the free functions at the top, whose names are then searched
 * for in the result, so renaming one means changing the strings too.
 */
#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CallStack.h>
#include <BaseRuntime/Exceptions/DescribeException.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/FilterException.h>
#include <BaseRuntime/Exceptions/ImageFxException.h>
#include <BaseRuntime/Exceptions/JsonException.h>
#include <BaseRuntime/Exceptions/MemoryException.h>
#include <BaseRuntime/Exceptions/MethodIsNotApplicable.h>
#include <BaseRuntime/Exceptions/MuxerException.h>
#include <BaseRuntime/Exceptions/NeuralException.h>
#include <BaseRuntime/Exceptions/PropertyException.h>
#include <BaseRuntime/Exceptions/SettingsException.h>
#include <BaseRuntime/Exceptions/TranscodingErrors.h>

#include <gtest/gtest.h>
#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/get_error_info.hpp>

#include <functional>
#include <stdexcept>
#include <string>

namespace Zelbor {

// Throwers with names of their own, outside the anonymous namespace, for the stack texts to show.
[[gnu::noinline]] void ExceptionTestThrowsOwnException()
{
    // AddStack works on the finished object first; the macro then adds file, line and function, so
    // what is thrown carries both kinds of information.
    BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException("own exception")));
}

// Not inlined, so that the function keeps a frame of its own and its name can turn up in the stack
// text.
[[gnu::noinline]] void ExceptionTestThrowsStandardException()
{
    // std::logic_error has no place for boost error info, so here the stack can only be seen
    // through what().
    BOOST_THROW_EXCEPTION(AddStack(std::logic_error("standard exception")));
}

// A second known frame above the thrower: finding its name as well shows that the stack goes
// further than the throwing function.
[[gnu::noinline]] void ExceptionTestCallsThrower(void (*thrower)())
{
    thrower();
    // Keeps this frame on the stack: no tail call.
    asm volatile("" ::: "memory");
}

namespace {

// Answers by rethrowing the stored error and seeing which handler takes it, so base classes match
// just as in real code. The pointer must not be null, because std::rethrow_exception does not
// allow that; the class test asserts it first.
template <class E>
bool CaughtAs(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The fold stops at the first type that does not match. For EffectException the chain is
// EffectException, ProcException, Exception, boost::exception, std::exception, and one miss makes
// the result false. An empty list would give true.
template <class... Bases>
bool CaughtAsAll(const std::exception_ptr& error)
{
    return (CaughtAs<Bases>(error) && ...);
}

// One row of the class table. The type is known only where the row is built; the two callables
// hide it, so that a single loop can run rows of unrelated types.
struct ExceptionCase
{
    // Used three ways: as the description given to the exception, as the text expected back from
    // what(), and as the trace label.
    const char* name;
    std::function<void()> raise;
    std::function<bool(const std::exception_ptr&)> caughtByBases;
};

// Builds a row for a class that can be made from a text alone. Bases lists just the classes
// between E and Exception, since the common ones are added below. The lambda keeps the bare
// pointer, so name must outlive the row, as a string literal does.
template <class E, class... Bases>
ExceptionCase Case(const char* name)
{
    return {name, [name] { BOOST_THROW_EXCEPTION(AddStack(E(name))); },
            &CaughtAsAll<E, Bases..., Exception, boost::exception, std::exception>};
}

// MemoryException is written out by hand because its constructor also takes a block size, which
// Case cannot pass. Its list of bases therefore has to name the common ones too.
const ExceptionCase kCases[] = {
    Case<Exception>("Exception"),
    Case<Core::CoreException>("CoreException"),
    Case<Core::PropertyException, Core::CoreException>("PropertyException"),
    Case<Core::MethodIsNotApplicable, Core::CoreException>("MethodIsNotApplicable"),
    Case<Core::JsonException, Core::CoreException>("JsonException"),
    {"MemoryException",
     [] { BOOST_THROW_EXCEPTION(AddStack(Core::MemoryException("MemoryException", 4096))); },
     &CaughtAsAll<Core::MemoryException, Core::CoreException, Exception, boost::exception, std::exception>},
    Case<Proc::ProcException>("ProcException"),
    Case<Proc::EffectException, Proc::ProcException>("EffectException"),
    Case<Proc::SettingsException, Proc::ProcException>("SettingsException"),
    Case<Proc::FilterException, Proc::ProcException>("FilterException"),
    Case<Proc::MuxerException, Proc::ProcException>("MuxerException"),
    Case<Proc::ImageFxException>("ImageFxException"),
    Case<Proc::Neural::NeuralException>("NeuralException"),
};

TEST(ExceptionTest, EveryClassIsCaughtByItsBasesAndCarriesWhereItWasThrown)
{
    for (const ExceptionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::exception_ptr error;
        try {
            c.raise();
        } catch (...) {
            error = std::current_exception();
        }
        // Must stop the test here: the checks below rethrow the error, which is not allowed for a
        // null pointer.
        ASSERT_TRUE(error);
        EXPECT_TRUE(c.caughtByBases(error));
        try {
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            // An exact match, although a stack is attached: for these classes the stack is
            // separate error info and must not leak into what().
            EXPECT_STREQ(e.what(), c.name);
            const std::string* description = boost::get_error_info<TagDescription>(e);
            ASSERT_NE(description, nullptr);
            EXPECT_EQ(*description, c.name);
            const std::string* stack = boost::get_error_info<TagCallStack>(e);
            ASSERT_NE(stack, nullptr);
            EXPECT_FALSE(stack->empty());
            // The info holds a const char*, and get_error_info gives a pointer to the stored
            // value, hence the double pointer. Null means that the info was never attached.
            const char* const* file = boost::get_error_info<boost::throw_file>(e);
            ASSERT_NE(file, nullptr);
            EXPECT_NE(std::string(*file).find("ExceptionTest.cpp"), std::string::npos);
            const std::string diagnostic = boost::diagnostic_information(e);
            EXPECT_NE(diagnostic.find("ExceptionTest.cpp"), std::string::npos) << diagnostic;
            EXPECT_NE(diagnostic.find("Throw in function"), std::string::npos) << diagnostic;
            const char* const* function = boost::get_error_info<boost::throw_function>(e);
            ASSERT_NE(function, nullptr);
            // The throws stand inside lambdas, both in Case and in the MemoryException row, so the
            // recorded function name has to mention one. Moving a throw into a named function
            // would break this check.
            EXPECT_NE(std::string(*function).find("lambda"), std::string::npos) << *function;
        }
    }
}

TEST(ExceptionTest, DiagnosticTextNamesTheThrowingLine)
{
    int line = 0;
    try {
        // The throw must stay directly below this assignment, because its line is worked out from
        // here.
        line = __LINE__ + 1;
        // No AddStack and no description here: the location comes from the macro alone, and the
        // error code is attached with the << operator.
        BOOST_THROW_EXCEPTION(Proc::EffectException()
                              << Proc::TagTranscodingErrorCode(Proc::SourceFrameTooSmall));
    } catch (const Proc::EffectException& e) {
        const std::string diagnostic = boost::diagnostic_information(e);
        // Boost writes the location as file(line), so searching with the parentheses keeps the
        // number from matching digits elsewhere in the text.
        EXPECT_NE(diagnostic.find("(" + std::to_string(line) + ")"), std::string::npos) << diagnostic;
        const Proc::TranscodingErrors* code = boost::get_error_info<Proc::TagTranscodingErrorCode>(e);
        ASSERT_NE(code, nullptr);
        // Compared with the bare number on purpose of the check: it pins the numeric value of
        // SourceFrameTooSmall, so an enumerator put in before it that shifts the values fails
        // here.
        EXPECT_EQ(*code, 17);
    }
}

TEST(ExceptionTest, MemoryExceptionCarriesDescriptionAndBlockSize)
{
    // Never thrown, so whatever is found below was attached by the constructor itself.
    const Core::MemoryException e("Cannot allocate frame", 123456789u);
    ASSERT_NE(boost::get_error_info<Core::MemoryException::TagBlockSize>(e), nullptr);
    EXPECT_EQ(*boost::get_error_info<Core::MemoryException::TagBlockSize>(e), 123456789u);
    EXPECT_STREQ(e.what(), "Cannot allocate frame");
}

TEST(ExceptionTest, ExceptionWithoutDescriptionStillExplainsItself)
{
    // Made without a text, so what() has to fall back to something that is not empty.
    const Core::PropertyException e;
    EXPECT_NE(std::string(e.what()), "");
}

template <class E>
void ExpectStandardExceptionGetsStack()
{
    const E original("broken precondition");
    // Stored as a plain E, so anything kept outside E would be cut off by the copy. The stack must
    // be part of the text that E itself holds.
    const E withStack = AddStack(original);
    const std::string text = withStack.what();
    // The first line with its line break is 20 characters, so a longer text means that something
    // follows it.
    ASSERT_GT(text.size(), std::string("broken precondition\n").size());
    // rfind with position 0 can match at the very start only, which makes this a "starts with"
    // check; a failure gives npos.
    EXPECT_EQ(text.rfind("broken precondition\n", 0), 0u) << text;
    EXPECT_STREQ(original.what(), "broken precondition");
}

TEST(ExceptionTest, AddStackOnStandardExceptionsAppendsTheStackToTheText)
{
    ExpectStandardExceptionGetsStack<std::logic_error>();
    ExpectStandardExceptionGetsStack<std::invalid_argument>();
    ExpectStandardExceptionGetsStack<std::runtime_error>();

    // Thrown the system's usual way it is still caught as its own type, with the throw location.
    try {
        BOOST_THROW_EXCEPTION(AddStack(std::logic_error("Unsupported paint mode.")));
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Unsupported paint mode.\n", 0), 0u);
        // Boost throws a type that derives from both std::logic_error and boost::exception when
        // the given one has no boost base, so the cast across the two bases succeeds and reaches
        // the location.
        const auto* located = dynamic_cast<const boost::exception*>(&e);
        ASSERT_NE(located, nullptr);
        EXPECT_NE(boost::get_error_info<boost::throw_line>(*located), nullptr);
    }
}

// What an error reads as in a log line: the description, the standard text (also through an
// exception_ptr, which wraps it), or "unknown error".
TEST(ExceptionTest, DescribeExceptionPrefersTheDescription)
{
    struct Case
    {
        const char* name;
        std::function<void()> thrower;
        std::string expected;
    };
    const Case cases[] = {
        {"described", [] { throw Exception("the description"); }, "the description"},
        {"standard", [] { throw std::runtime_error("the text"); }, "the text"},
        {"anything else", [] { throw 7; }, "unknown error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boost::exception_ptr error;
        std::string current;
        try {
            c.thrower();
        } catch (...) {
            // Both the pointer and the direct text must be taken inside the handler, while the
            // exception is still the current one.
            error = boost::current_exception();
            current = DescribeCurrentException();
        }
        const std::string described = DescribeException(error);
        // The two routes, through a stored pointer and from the current exception, must read the
        // same.
        EXPECT_EQ(described, current);
        EXPECT_EQ(described, c.expected);
    }
    EXPECT_EQ(DescribeException(boost::exception_ptr()), "unknown error");
}

// The stack is taken cheaply as addresses when thrown, but every text that shows it (the diagnostic text
// of the system's exceptions, the what() text of standard ones, logged or shown through an exception_ptr)
// names the functions on it, never the bare addresses.
TEST(ExceptionTest, ShownStacksNameTheFunctions)
{
    struct Case
    {
        const char* name;
        void (*thrower)();
        // Called inside the handler, so it can work on the current exception and needs no
        // argument.
        std::function<std::string()> text;
    };
    const auto caught = [](void (*thrower)(), const std::function<std::string()>& show) {
        try {
            ExceptionTestCallsThrower(thrower);
        } catch (...) {
            return show();
        }
        // Holds none of the function names, so a thrower that returns normally fails the searches
        // below.
        return std::string("nothing thrown");
    };
    const Case cases[] = {
        {"diagnostic text", &ExceptionTestThrowsOwnException,
         [] { return boost::current_exception_diagnostic_information(); }},
        {"diagnostic text through an exception_ptr", &ExceptionTestThrowsOwnException,
         [] {
             const boost::exception_ptr error = boost::current_exception();
             try {
                 boost::rethrow_exception(error);
             } catch (const boost::exception& e) {
                 return boost::diagnostic_information(e);
             }
         }},
        {"standard what()", &ExceptionTestThrowsStandardException,
         [] {
             try {
                 // Rethrows the exception being handled. This is valid because caught calls it
                 // from within its own handler; outside one it would end the program.
                 throw;
             } catch (const std::exception& e) {
                 return std::string(e.what());
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = caught(c.thrower, c.text);
        const std::string thrower = c.thrower == &ExceptionTestThrowsOwnException
                                        ? "ExceptionTestThrowsOwnException"
                                        : "ExceptionTestThrowsStandardException";
        EXPECT_NE(text.find(thrower), std::string::npos) << text;
        EXPECT_NE(text.find("ExceptionTestCallsThrower"), std::string::npos) << text;
        // These words open the unresolved form, so finding them would mean that bare addresses
        // reached the reader.
        EXPECT_EQ(text.find("raw call stack"), std::string::npos) << text;
    }
}

// A raw stack reads as the text GetCallStack gives; a text that is no raw stack is left as it is.
TEST(ExceptionTest, SymbolizeCallStackTurnsRawStacksIntoText)
{
    const std::string raw = CaptureCallStack();
    ASSERT_FALSE(raw.empty());
    const std::string text = SymbolizeCallStack(raw);
    EXPECT_NE(text, raw);
    // gtest builds the class of a test from the suite and test names joined by an underscore, and
    // that class name shows in the frame of the test body. Renaming the test means changing this
    // string.
    EXPECT_NE(text.find("ExceptionTest_SymbolizeCallStackTurnsRawStacksIntoText"), std::string::npos) << text;
    EXPECT_NE(text.find(" 0# "), std::string::npos) << text;
    EXPECT_EQ(SymbolizeCallStack("already a text\n"), "already a text\n");
    // The prefix marks it as a raw stack, but no address follows, so a placeholder comes back and
    // not the input.
    EXPECT_EQ(SymbolizeCallStack("raw call stack: none"), "<call stack unavailable>\n");
}

}  // namespace
}  // namespace Zelbor
