/*
 * Turns the current call stack into text, either at once with symbols or in two stages.
 * GetCallStack looks up the symbols right away, while CaptureCallStack writes only the frame
 * addresses, which SymbolizeCallStack can resolve later. The later step must run in the same
 * process, since raw addresses mean nothing elsewhere.
 */
#include <BaseRuntime/Exceptions/CallStack.h>

#include <boost/stacktrace.hpp>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace Zelbor {
namespace {

// A raw stack reads "raw call stack:" followed by one hexadecimal address a frame, innermost first.
const std::string RAW_STACK_PREFIX = "raw call stack:";

std::string StackText(const boost::stacktrace::stacktrace& stack)
{
    std::ostringstream text;
    text << stack;
    std::string result = text.str();
    if (result.empty())
        result = "<call stack unavailable>\n";
    return result;
}

}  // namespace

std::string GetCallStack()
{
    // Skip this function's own frame.
    return StackText(boost::stacktrace::stacktrace(1, static_cast<std::size_t>(-1)));
}

std::string CaptureCallStack()
{
    // Collecting the frames only unwinds the stack; no symbol is looked up here.
    const boost::stacktrace::stacktrace stack(1, static_cast<std::size_t>(-1));
    static const char DIGITS[] = "0123456789abcdef";
    std::string text = RAW_STACK_PREFIX;
    text.reserve(RAW_STACK_PREFIX.size() + stack.size() * (3 + 2 * sizeof(std::uintptr_t)));
    // Digits come out lowest first and are then appended in reverse: 0x1f is stored as 'f', '1'
    // and written as " 0x1f".
    for (const boost::stacktrace::frame& frame : stack) {
        auto address = reinterpret_cast<std::uintptr_t>(frame.address());
        char digits[2 * sizeof(std::uintptr_t)];
        int count = 0;
        do {
            digits[count++] = DIGITS[address & 0xf];
            address >>= 4;
        } while (address != 0);
        text += " 0x";
        while (count > 0)
            text += digits[--count];
    }
    return text;
}

std::string SymbolizeCallStack(const std::string& stack)
{
    // Text without the prefix, such as the result of GetCallStack, is returned unchanged.
    if (stack.compare(0, RAW_STACK_PREFIX.size(), RAW_STACK_PREFIX) != 0)
        return stack;
    std::vector<const void*> addresses;
    const char* next = stack.c_str() + RAW_STACK_PREFIX.size();
    for (;;) {
        char* end = nullptr;
        const unsigned long long address = std::strtoull(next, &end, 16);
        // strtoull leaves end at next when no number follows, which ends the list; a zero address
        // ends it too.
        if (end == next || address == 0)
            break;
        addresses.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)));
        next = end;
    }
    // A stack without frames prints as nothing, so StackText supplies its placeholder.
    if (addresses.empty())
        return StackText(boost::stacktrace::stacktrace(0, 0));
    return StackText(
        boost::stacktrace::stacktrace::from_dump(addresses.data(), addresses.size() * sizeof(const void*)));
}

}  // namespace Zelbor
