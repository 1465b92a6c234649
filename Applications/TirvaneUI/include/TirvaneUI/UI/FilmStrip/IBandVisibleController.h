#pragma once

namespace Zelbor {
namespace Tirvane {

// Shows or hides the film strip on behalf of the editing window, which hides it during the demo.
class IBandVisibleController
{
public:
    virtual ~IBandVisibleController() = default;

    // Remembers whether the strip is shown; with lock set, the state stays until RestoreVisibleState.
    virtual void SaveVisibleState(bool lock) = 0;
    // Shows or hides the strip as remembered and unlocks the state.
    virtual void RestoreVisibleState() = 0;
    // Checks or unchecks the strip's show button.
    virtual void SetVisibleState(bool visible) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
