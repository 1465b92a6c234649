#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <boost/exception/error_info.hpp>
#include <boost/exception/exception.hpp>
#include <boost/exception/info.hpp>
#include <boost/throw_exception.hpp>

#include <exception>
#include <string>

namespace Zelbor {

// Error-information items every exception of the system may carry.
using TagDescription = boost::error_info<struct TagDescriptionTag, std::string>;
using TagCallStack = boost::error_info<struct TagCallStackTag, std::string>;
using TagFilename = boost::error_info<struct TagFilenameTag, std::string>;
using TagPropertyName = boost::error_info<struct TagPropertyNameTag, std::string>;
using TagPropertyType = boost::error_info<struct TagPropertyTypeTag, std::string>;

// How the call stack item reads in diagnostic text (boost::diagnostic_information finds it by argument
// lookup): a stack taken as raw addresses (CaptureCallStack) is symbolised here, when it is shown.
BASERUNTIME_EXPORT std::string to_string(const TagCallStack& stack);

// Root of the system's own exceptions. Thrown with BOOST_THROW_EXCEPTION, which records the throwing
// function, source file and line; what() gives the description when one is attached.
class BASERUNTIME_EXPORT Exception : public virtual std::exception, public virtual boost::exception
{
public:
    Exception() = default;
    explicit Exception(const std::string& description);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override;

    const char* what() const noexcept override;
};

}  // namespace Zelbor

// Declares an exception class that adds nothing but its place in the hierarchy: default
// constructible, or made from a description (kept as TagDescription).
#define ZELBOR_DECLARE_EXCEPTION(ExportMacro, Name, Base) \
    class ExportMacro Name : public virtual Base          \
    {                                                     \
    public:                                               \
        Name() = default;                                 \
        explicit Name(const std::string& description);    \
        ~Name() override;                                 \
    }

// Defines the members ZELBOR_DECLARE_EXCEPTION declares, in the class's namespace.
#define ZELBOR_DEFINE_EXCEPTION(Name)                   \
    Name::Name(const std::string& description)          \
    {                                                   \
        *this << ::Zelbor::TagDescription(description); \
    }                                                   \
    Name::~Name() = default
