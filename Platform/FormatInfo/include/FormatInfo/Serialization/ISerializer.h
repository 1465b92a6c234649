#pragma once

#include <FormatInfo/FormatInfoExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <string>

namespace Zelbor {
namespace RudidUtil {

class ISerializableBase;
class ISerializerCollection;

// One node of a tree of named values: strings, integers, booleans and doubles under keys, named child
// nodes and named collections (ordered lists of element nodes). Held read-only as SP<const ISerializer>
// and for writing as SP<ISerializer>.
//
// An object written with WriteObject stands under its key wrapped as {"name": class id, "data": fields};
// readers accept a child wrapped that way or bare, and a collection written as a list or as a node keyed
// "0", "1", ... in order.
class FORMATINFO_EXPORT ISerializer : public virtual IRefCountable
{
public:
    ~ISerializer() override;

    // Reading. A missing key, or a value that cannot be read as asked, gives the default. Integer reads
    // cut a fraction toward zero.
    virtual bool Has(const std::string& key) const = 0;
    virtual std::string ReadString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual int ReadInt(const std::string& key, int defaultValue) const = 0;
    virtual std::int64_t ReadInt64(const std::string& key, std::int64_t defaultValue) const = 0;
    virtual bool ReadBool(const std::string& key, bool defaultValue) const = 0;
    virtual double ReadDouble(const std::string& key, double defaultValue) const = 0;

    // The node's own name: the name of a wrapped object, else the node's string "name", else "".
    virtual std::string GetName() const = 0;
    // The child node under key, null when there is none.
    virtual SP<const ISerializer> GetChild(const std::string& key) const = 0;
    // The collection under key, null when there is none.
    virtual SP<const ISerializerCollection> GetCollection(const std::string& key) const = 0;
    // Lets object read the node under key; false, and object untouched, when there is none.
    virtual bool ReadObject(const std::string& key, ISerializableBase& object) const = 0;

    // Writing. A value replaces an earlier one of the same key.
    virtual void WriteString(const std::string& key, const std::string& value) = 0;
    virtual void WriteInt(const std::string& key, int value) = 0;
    virtual void WriteInt64(const std::string& key, std::int64_t value) = 0;
    virtual void WriteBool(const std::string& key, bool value) = 0;
    virtual void WriteDouble(const std::string& key, double value) = 0;

    // Writes object under key, wrapped with its class id as name.
    virtual void WriteObject(const std::string& key, const ISerializableBase& object) = 0;
    // A new empty child node or collection under key, replacing whatever stood there (nodes taken from
    // the replaced one must not be used any more).
    virtual SP<ISerializer> CreateChild(const std::string& key) = 0;
    virtual SP<ISerializerCollection> CreateCollection(const std::string& key) = 0;
};

}  // namespace RudidUtil
}  // namespace Zelbor

// Whoever reads a node reads its collections too, and the other way round.
#include <FormatInfo/Serialization/ISerializerCollection.h>
