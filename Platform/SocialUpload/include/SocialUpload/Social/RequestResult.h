#pragma once

namespace Zelbor {
namespace Social {

// How a request of a protocol ended. Callers treat every value but Success as a failure.
enum class RequestResult : int
{
    Success = 0,
    Failure = 1,
};

}  // namespace Social
}  // namespace Zelbor
