#pragma once

#include <AvHelpers/AvHelpersExport.h>

#include <string>

namespace Zelbor {
namespace Proc {

// Sends FFmpeg's messages to the program's log instead of the standard error. FFmpeg repeats a message
// for every object that meets the same trouble (a picture too large for it gives the same line for the
// container, the decoder and each look at the file) and puts the objects' addresses in front; here each
// message is logged once per file it was read from, with that file's name (see AvLogSource), or once per
// process when no file is named. FFmpeg's errors and warnings keep their level in the log, the rest is
// verbose (30).
// Installing again changes nothing.
AVHELPERS_EXPORT void InstallAvLog();

// Names the file that the FFmpeg calls of this thread work on while the object lives; nests.
class AVHELPERS_EXPORT AvLogSource
{
public:
    explicit AvLogSource(std::string name);
    ~AvLogSource();
    AvLogSource(const AvLogSource&) = delete;
    AvLogSource& operator=(const AvLogSource&) = delete;

private:
    std::string m_previous;
};

}  // namespace Proc
}  // namespace Zelbor
