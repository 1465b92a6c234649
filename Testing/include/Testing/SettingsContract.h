#pragma once

#include <MediaCore/Settings/Settings.h>

#include <BaseRuntime/Exceptions/SettingsException.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

// The contract of the effect-settings value classes, checked class by class: the identifier is the
// exported CLASS_ID, Clone makes an equal and independent copy, IsEqualTo takes no object of another
// class and Deserialize is not implemented. A test file lists its classes with Case<T> and adds the shared
// tests with ZELBOR_SETTINGS_CONTRACT_TESTS.

namespace Zelbor {
namespace Testing {

// Real numbers compare within 1e-5, both bounds included; NaN is never near.
struct NearCase
{
    double a;
    double b;
    bool equal;
};

using Proc::Settings;

// How IsEqualTo answers for a class.
enum class Comparison
{
    Fields,          // casts, then operator== on the fields
    NeverEqual,      // casts, then false
    AlwaysEqual,     // casts, then true
    NotImplemented,  // the base default: std::logic_error
};

// One settings class, type-erased: how to build one, its operator==, whether IsEqualTo takes an object (one
// of the class or of a derived class), a change of a compared field (none for classes without fields), a
// change of a field outside the comparison (none when every field counts) and the check of its defaults.
struct SettingsCase
{
    std::string id;
    const std::string* classId = nullptr;
    Comparison comparison = Comparison::Fields;
    std::function<std::unique_ptr<Settings>()> make;
    std::function<bool(const Settings&, const Settings&)> equal;
    std::function<bool(const Settings&)> accepts;
    std::function<void(Settings&)> change;
    std::function<void(Settings&)> ignoredChange;
    std::function<void(const Settings&)> checkDefaults;
};

// Failure messages name the class.
inline void PrintTo(const SettingsCase& c, std::ostream* os)
{
    *os << c.id;
}

template <class T>
struct CaseBuilder
{
    SettingsCase c;

    CaseBuilder(const std::string& id, std::function<T()> make)
    {
        c.id = id;
        c.classId = &T::CLASS_ID;
        c.make = [make] { return std::unique_ptr<Settings>(new T(make())); };
        c.equal = [](const Settings& a, const Settings& b) {
            return dynamic_cast<const T&>(a) == dynamic_cast<const T&>(b);
        };
        c.accepts = [](const Settings& s) { return dynamic_cast<const T*>(&s) != nullptr; };
    }
    CaseBuilder& Change(std::function<void(T&)> f)
    {
        c.change = [f](Settings& s) { f(dynamic_cast<T&>(s)); };
        return *this;
    }
    CaseBuilder& Ignored(std::function<void(T&)> f)
    {
        c.ignoredChange = [f](Settings& s) { f(dynamic_cast<T&>(s)); };
        return *this;
    }
    CaseBuilder& Defaults(std::function<void(const T&)> f)
    {
        c.checkDefaults = [f](const Settings& s) { f(dynamic_cast<const T&>(s)); };
        return *this;
    }
    CaseBuilder& NeverEqual() { return Compares(Comparison::NeverEqual); }
    CaseBuilder& AlwaysEqual() { return Compares(Comparison::AlwaysEqual); }
    CaseBuilder& NotComparable() { return Compares(Comparison::NotImplemented); }
    operator SettingsCase() const { return c; }

private:
    CaseBuilder& Compares(Comparison comparison)
    {
        c.comparison = comparison;
        return *this;
    }
};

// A case built from the given object, or from a default one.
template <class T>
CaseBuilder<T> Case(const std::string& id, std::function<T()> make)
{
    return CaseBuilder<T>(id, make);
}

template <class T>
CaseBuilder<T> Case(const std::string& id)
{
    return Case<T>(id, [] { return T(); });
}

inline void ExpectIdentifierIsTheExportedConstant(const SettingsCase& c)
{
    const auto settings = c.make();
    EXPECT_EQ(settings->GetClassId(), c.id);
    EXPECT_EQ(&settings->GetClassId(), c.classId);
}

inline void ExpectDefaults(const SettingsCase& c)
{
    if (c.checkDefaults)
        c.checkDefaults(*c.make());
}

inline void ExpectCloneIsEqualAndIndependent(const SettingsCase& c)
{
    const auto original = c.make();
    if (c.ignoredChange)
        c.ignoredChange(*original);
    const std::unique_ptr<Settings> clone(original->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.get(), original.get());
    EXPECT_EQ(typeid(*clone), typeid(*original));
    EXPECT_EQ(clone->GetClassId(), c.id);

    switch (c.comparison) {
        case Comparison::Fields:
            EXPECT_TRUE(original->IsEqualTo(*clone));
            EXPECT_TRUE(clone->IsEqualTo(*original));
            break;
        case Comparison::NeverEqual:
            EXPECT_FALSE(original->IsEqualTo(*clone));
            EXPECT_FALSE(original->IsEqualTo(*original));
            EXPECT_FALSE(c.equal(*original, *clone));
            break;
        case Comparison::AlwaysEqual:
            EXPECT_TRUE(original->IsEqualTo(*clone));
            break;
        case Comparison::NotImplemented:
            EXPECT_THROW(original->IsEqualTo(*clone), std::logic_error);
            break;
    }
    const bool byFields = c.comparison == Comparison::Fields || c.comparison == Comparison::NotImplemented;
    if (byFields) {
        EXPECT_TRUE(c.equal(*original, *clone));
    }

    if (!c.change)
        return;
    c.change(*original);
    // The clone keeps the values it was made with.
    if (c.checkDefaults && !c.ignoredChange)
        c.checkDefaults(*clone);
    const auto fresh = c.make();
    if (byFields) {
        EXPECT_FALSE(c.equal(*original, *clone));
        EXPECT_FALSE(c.equal(*clone, *original));
        EXPECT_TRUE(c.equal(*clone, *fresh));
        EXPECT_TRUE(c.equal(*fresh, *clone));
    }
    if (c.comparison == Comparison::Fields) {
        EXPECT_FALSE(original->IsEqualTo(*clone));
        EXPECT_FALSE(clone->IsEqualTo(*original));
        EXPECT_TRUE(clone->IsEqualTo(*fresh));
    }
}

inline void ExpectFieldsOutsideTheComparisonDoNotCount(const SettingsCase& c)
{
    if (!c.ignoredChange)
        return;
    const auto plain = c.make();
    const auto changed = c.make();
    c.ignoredChange(*changed);
    EXPECT_TRUE(c.equal(*plain, *changed));
    if (c.comparison == Comparison::Fields) {
        EXPECT_TRUE(plain->IsEqualTo(*changed));
    }
}

// Against every other class of the list: std::bad_cast unless IsEqualTo takes the object; the base
// default throws before looking at the argument, naming this class.
inline void ExpectComparingWithAnotherClass(const SettingsCase& c, const std::vector<SettingsCase>& all)
{
    const auto settings = c.make();
    const auto expectNotImplemented = [&](const Settings& argument) {
        try {
            settings->IsEqualTo(argument);
            ADD_FAILURE() << "no exception with " << argument.GetClassId();
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(
                          "Not implemented comparison for settings CLASS_ID=" + c.id + "\n", 0),
                      0u)
                << e.what();
        }
    };
    if (c.comparison == Comparison::NotImplemented)
        expectNotImplemented(*settings);
    for (const SettingsCase& o : all) {
        if (o.id == c.id)
            continue;
        const auto other = o.make();
        if (c.comparison == Comparison::NotImplemented) {
            expectNotImplemented(*other);
        } else if (!c.accepts(*other)) {
            EXPECT_THROW(settings->IsEqualTo(*other), std::bad_cast) << o.id;
        }
    }
}

inline void ExpectDeserializeIsNotImplemented(const SettingsCase& c)
{
    const auto settings = c.make();
    try {
        settings->Deserialize("");
        FAIL() << "no exception";
    } catch (const Proc::SettingsException& e) {
        const std::string* text = boost::get_error_info<TagDescription>(e);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, "Not implemented fill from string for settings CLASS_ID=" + c.id);
    }
}

}  // namespace Testing
}  // namespace Zelbor

// The parameterised suite Suite over the cases that allCases() returns, one test of each rule per class.
#define ZELBOR_SETTINGS_CONTRACT_TESTS(Suite, allCases)                             \
    class Suite : public ::testing::TestWithParam<::Zelbor::Testing::SettingsCase>  \
    {                                                                               \
    };                                                                              \
    TEST_P(Suite, IdentifierIsTheExportedConstant)                                  \
    {                                                                               \
        ::Zelbor::Testing::ExpectIdentifierIsTheExportedConstant(GetParam());       \
    }                                                                               \
    TEST_P(Suite, Defaults)                                                         \
    {                                                                               \
        ::Zelbor::Testing::ExpectDefaults(GetParam());                              \
    }                                                                               \
    TEST_P(Suite, CloneIsEqualAndIndependent)                                       \
    {                                                                               \
        ::Zelbor::Testing::ExpectCloneIsEqualAndIndependent(GetParam());            \
    }                                                                               \
    TEST_P(Suite, FieldsOutsideTheComparisonDoNotCount)                             \
    {                                                                               \
        ::Zelbor::Testing::ExpectFieldsOutsideTheComparisonDoNotCount(GetParam());  \
    }                                                                               \
    TEST_P(Suite, ComparingWithAnotherClass)                                        \
    {                                                                               \
        ::Zelbor::Testing::ExpectComparingWithAnotherClass(GetParam(), allCases()); \
    }                                                                               \
    TEST_P(Suite, DeserializeIsNotImplemented)                                      \
    {                                                                               \
        ::Zelbor::Testing::ExpectDeserializeIsNotImplemented(GetParam());           \
    }                                                                               \
    INSTANTIATE_TEST_SUITE_P(                                                       \
        AllClasses, Suite, ::testing::ValuesIn(allCases()),                         \
        [](const ::testing::TestParamInfo<::Zelbor::Testing::SettingsCase>& info) { return info.param.id; })
