#pragma once

#include "DnnModule.h"

#include <opencv2/dnn.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {

// A built network with what predicting needs of its file: the output names in the model's order and the
// input size the file fixes (0 where it leaves a side to the caller). One prediction runs at a time.
struct Network
{
    cv::dnn::Net net;
    std::vector<std::string> outputs;
    int fixedWidth = 0;
    int fixedHeight = 0;
    std::mutex predicting;
};

// The networks built so far, one per model file (canonical path, size, modification time) and model
// settings, so that models of equal files and settings share one network instead of reading and building
// it again. At most Bound() networks are kept while nobody holds them: a new one drops the least recently
// used among the unheld ones (also when one is taken from the cache); networks in use are never dropped.
class NetworkCache
{
public:
    using Key = NetworkKey;

    static NetworkCache& Instance();

    // The network of the key, built by build (which may throw; nothing is kept then) when the cache has
    // none. Builds run one at a time.
    std::shared_ptr<Network> Acquire(const Key& key, const std::function<std::shared_ptr<Network>()>& build);

    // Networks built by Acquire since the process started.
    std::uint64_t Built() const;

    static constexpr std::size_t Bound() { return 4; }

private:
    struct Entry
    {
        Key key;
        std::shared_ptr<Network> network;
    };

    // Drops the least recently used networks nobody holds while there are more than Bound(); under m_mutex.
    void Trim();

    mutable std::mutex m_mutex;
    std::mutex m_building;
    std::vector<Entry> m_entries;  // the most recently used last
    std::uint64_t m_built = 0;
};

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
