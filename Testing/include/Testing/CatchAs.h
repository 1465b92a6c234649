#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <functional>

namespace Zelbor {
namespace Testing {

// Runs action and returns the exception of type E it throws; a test failure when it throws nothing or
// something else.
template <class E>
E CatchAs(const std::function<void()>& action)
{
    try {
        action();
    } catch (const E& e) {
        return e;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "Unexpected exception: " << e.what();
        return E();
    }
    ADD_FAILURE() << "Nothing thrown";
    return E();
}

}  // namespace Testing
}  // namespace Zelbor
