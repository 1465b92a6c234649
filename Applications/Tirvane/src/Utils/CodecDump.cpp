/*
 * Writes a table of codec implementations to a text file, with a heading per section: encoders
 * first, then decoders, for video, audio and text subtitles. DumpCodecImplsInfo opens the file,
 * takes the factory from the CoreManager singleton and calls TraceCodec for each section.
 */
#include <Tirvane/Utils/CodecDump.h>

#include <MediaRuntime/Codecs/ICodecFactory.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <glog/logging.h>

#include <algorithm>
#include <fstream>

namespace Zelbor {
namespace Utils {

void TraceCodec(Proc::MediaType type, bool encoders, const SP<Proc::ICodecFactory>& factory,
                std::ostream& stream)
{
    const Proc::ICodecFactory::CodecImplementations codecs =
        encoders ? factory->GetEncoders(type) : factory->GetDecoders(type);
    for (const auto& codec : codecs) {
        for (const std::string& implementation : codec.second) {
            // Asks the question in reverse: a pair counts as available when the implementation's
            // own list includes the codec. An implementation listed under two codecs but offering
            // just the first gets one "available" row and one "unavailable" row.
            const std::vector<std::string> offered =
                encoders ? factory->GetEncoderCodecs(implementation, true, true)
                         : factory->GetDecoderCodecs(implementation, true, true);
            const bool available = std::find(offered.begin(), offered.end(), codec.first) != offered.end();
            stream << codec.first << "\t\t" << implementation << "\t\t"
                   << (available ? "available" : "unavailable") << std::endl;
        }
    }
}

bool DumpCodecImplsInfo(const std::string& path)
{
    // Truncation happens on opening, so an earlier dump is gone even if a later step fails.
    std::ofstream file(path, std::ios::out | std::ios::trunc);
    if (!file.is_open()) {
        LOG(ERROR) << "Can't open file: " << path;
        return false;
    }
    const SP<Proc::ICodecFactory> factory = Core::CoreManager::Instance().GetCodecFactory();
    struct Section
    {
        const char* heading;
        Proc::MediaType type;
        bool encoders;
    };
    const Section sections[] = {
        {"Video encoders:", Proc::MEDIA_TYPE_VIDEO, true},
        {"Audio encoders:", Proc::MEDIA_TYPE_AUDIO, true},
        {"Text subtitles encoders:", Proc::MEDIA_TYPE_TEXT_SUBTITLES, true},
        {"Video decoders:", Proc::MEDIA_TYPE_VIDEO, false},
        {"Audio decoders:", Proc::MEDIA_TYPE_AUDIO, false},
        {"Text subtitles decoders:", Proc::MEDIA_TYPE_TEXT_SUBTITLES, false},
    };
    for (const Section& section : sections) {
        file << section.heading << std::endl;
        TraceCodec(section.type, section.encoders, factory, file);
    }
    // Closing flushes the buffer, so the check has to come after it; fail() also still reports
    // errors from earlier writes.
    file.close();
    if (file.fail()) {
        // A short write, such as on a full disk.
        LOG(ERROR) << "Can't write file: " << path;
        return false;
    }
    return true;
}

}  // namespace Utils
}  // namespace Zelbor
