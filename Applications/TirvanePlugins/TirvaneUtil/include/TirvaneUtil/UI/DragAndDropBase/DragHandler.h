#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class DragAndDropBase;
class DragHandlerImpl;

// For objects that receive drag events without owning a DragAndDropBase (the workspace scene): finds the
// one of the workspace view over GET_DRAG. The first answer stays for the handler's lifetime.
class TIRVANEUTIL_EXPORT DragHandler
{
public:
    DragHandler();
    virtual ~DragHandler();
    DragHandler(const DragHandler&) = delete;
    DragHandler& operator=(const DragHandler&) = delete;

    // The view's drop object; null while nobody answers.
    DragAndDropBase* GetDrag() const;

private:
    std::unique_ptr<DragHandlerImpl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
