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
