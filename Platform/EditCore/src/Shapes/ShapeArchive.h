#pragma once

#include "Shapes/ShapeTable.h"

#include <EditCore/EditCoreExport.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The shapes of a saved document: every record once, every table once (entries naming their record,
// picture and revision) and the history indices of the steps with a table of their own. The history is
// given as the id of each of its steps, by index.
class EDITCORE_EXPORT ShapeArchive
{
public:
    // The shapes of the steps, by step id.
    using Steps = std::map<std::uint64_t, ShapeStep>;

    // A picture of the shapes with its stamp: a plain name that stands for those very pixels as long as the
    // store lives (empty when the picture has none).
    struct Picture
    {
        SP<Proc::IDataVideo> frame;
        std::string stamp;
    };
    // The pictures the steps hold, each once, in the order Save names them.
    static std::vector<Picture> Pictures(const std::vector<std::uint64_t>& stepIds, const Steps& steps);

    // Writes the shapes into node; the pictures go into frames, each picture once, under names beginning
    // with "shape-", and their stamps (Pictures) into stamps under the same names. nextId and nextRevision
    // are the store's next record id and picture revision.
    static void Save(const SP<RudidUtil::ISerializer>& node,
                     std::map<std::string, SP<Proc::IDataVideo>>& frames,
                     std::map<std::string, std::string>& stamps, const std::vector<std::uint64_t>& stepIds,
                     const Steps& steps, std::int32_t nextId, int nextRevision);

    struct Loaded
    {
        Steps steps;
        std::int32_t nextId = 0;
        int nextRevision = 1;
    };
    // Takes back what Save wrote for a history with the same steps. Everything is checked first;
    // OpenExceptionTirvane for what does not hold together.
    static Loaded Load(const SP<const RudidUtil::ISerializer>& node,
                       const std::map<std::string, SP<Proc::IDataVideo>>& frames,
                       const std::vector<std::uint64_t>& stepIds);

    ShapeArchive() = delete;
};

}  // namespace DovizIded
}  // namespace Zelbor
