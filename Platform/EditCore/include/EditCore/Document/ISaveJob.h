#pragma once

#include <EditCore/EditCoreExport.h>

namespace Zelbor {
namespace DovizIded {

// One save of the document's image, in the parts that let a caller write the file off the interface
// thread (IDovizIdedIOEngine::BeginSave). The image and the step it shows were taken when the job was
// made; Write encodes and writes them on any thread, once; End, on the thread that began the save, does
// what a save does after its file is written and returns the save's result. The engine that made the job
// must outlive a running Write.
class EDITCORE_EXPORT ISaveJob
{
public:
    // Encodes the image and replaces the target file with it; a failure is kept for End. Nothing when
    // the job has nothing left to write (a project, written at the start, or a failure at the start).
    virtual void Write() = 0;
    // After Write (or instead of it: the file is then left as it was): reports a failure to the core-event
    // listeners when the settings ask for it, and on success with the target remembered makes the target
    // the document's file and the step taken at the start the saved one (not the step current now).
    // Returns IDovizIdedIOEngine::SAVE_OK or SAVE_FAILED; called once.
    virtual int End() = 0;

    virtual ~ISaveJob();
};

}  // namespace DovizIded
}  // namespace Zelbor
