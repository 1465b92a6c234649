/*
 * Defines the string constants of the statistics events, keys and values from the macro lists, and
 * the suffixes by hand.
 */
#include <EditCore/Statistics/IStatisticsEventHandler.h>

namespace Zelbor {
namespace DovizIded {

// The # operator turns the identifier into its own text, so an entry ABC becomes a constant ABC
// holding "ABC". Renaming an entry therefore also changes the string that is reported.
#define ZELBOR_DEFINE_STATISTICS_CONSTANT(name) const std::string IStatisticsEventHandler::name = #name;
ZELBOR_STATISTICS_EVENT_NAMES(ZELBOR_DEFINE_STATISTICS_CONSTANT)
ZELBOR_STATISTICS_KEYS(ZELBOR_DEFINE_STATISTICS_CONSTANT)
ZELBOR_STATISTICS_VALUES(ZELBOR_DEFINE_STATISTICS_CONSTANT)
#undef ZELBOR_DEFINE_STATISTICS_CONSTANT

const std::string IStatisticsEventHandler::SUFFIX_APPLIED = "_APPLIED";
const std::string IStatisticsEventHandler::SUFFIX_CANCELED = "_CANCELED";
const std::string IStatisticsEventHandler::SUFFIX_RESETED = "_RESETED";
const std::string IStatisticsEventHandler::SUFFIX_PLUS = "_PLUS";
const std::string IStatisticsEventHandler::SUFFIX_MINUS = "_MINUS";

IStatisticsEventHandler::~IStatisticsEventHandler() = default;

}  // namespace DovizIded
}  // namespace Zelbor
