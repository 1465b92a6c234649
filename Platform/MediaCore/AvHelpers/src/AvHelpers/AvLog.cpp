#include <MediaCore/AvHelpers/AvLog.h>

#include <glog/logging.h>

#include <cstdarg>
#include <mutex>
#include <regex>
#include <set>
#include <utility>

extern "C" {
#include <libavutil/log.h>
}

namespace Zelbor {
namespace Proc {
namespace {

// Messages kept to tell repeats; past this many, new ones are still logged but no longer remembered.
constexpr std::size_t MAX_REMEMBERED = 4096;

thread_local std::string t_source;

std::mutex& SeenMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<std::pair<std::string, std::string>>& Seen()
{
    static std::set<std::pair<std::string, std::string>> seen;
    return seen;
}

// The message without the "[name @ 0x...] " of the objects that passed it on and without its line end.
std::string PlainText(const char* line)
{
    static const std::regex owners(R"(^(\[[^\]@]* @ 0x[0-9a-fA-F]+\] )+)");
    std::string text = std::regex_replace(line, owners, std::string());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

void LogCallback(void* owner, int level, const char* format, va_list arguments)
{
    if (level > av_log_get_level())
        return;
    // A message may come in pieces; the prefix goes before the first one only.
    thread_local int printPrefix = 1;
    char line[1024];
    av_log_format_line2(owner, level, format, arguments, line, sizeof(line), &printPrefix);
    const std::string text = PlainText(line);
    if (text.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(SeenMutex());
        auto& seen = Seen();
        if (seen.count({t_source, text}))
            return;
        if (seen.size() < MAX_REMEMBERED)
            seen.emplace(t_source, text);
    }
    const std::string where = t_source.empty() ? std::string() : " (" + t_source + ")";
    if (level <= AV_LOG_ERROR)
        LOG(ERROR) << "FFmpeg: " << text << where;
    else if (level <= AV_LOG_WARNING)
        LOG(WARNING) << "FFmpeg: " << text << where;
    else
        VLOG(30) << "FFmpeg: " << text << where;
}

}  // namespace

void InstallAvLog()
{
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(&LogCallback); });
}

AvLogSource::AvLogSource(std::string name) : m_previous(std::exchange(t_source, std::move(name))) {}

AvLogSource::~AvLogSource()
{
    t_source = std::move(m_previous);
}

}  // namespace Proc
}  // namespace Zelbor
