#pragma once

#include <FormatInfo/FormatInfoExport.h>
#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zelbor {
namespace RudidUtil {

class SerializerPropertyCollection;

// A serializer over a property tree. A node is a Container; a value is a scalar child named by its key;
// a child node or collection is a Container child; the elements of a collection are its children in
// order (written with the names "0", "1", ...); an object is a Container holding "name" and "data".
//
// Nodes taken from one serializer share its tree; none of them is safe to use from two threads at once.
class FORMATINFO_EXPORT SerializerProperty : public virtual ISerializer
{
public:
    // Reads and writes root itself; root must outlive every node taken from the serializer.
    static SP<SerializerProperty> Create(Core::Property& root);
    // Owns the tree, which GetProperty gives back.
    static SP<SerializerProperty> Create(Core::Property&& root);

    ~SerializerProperty() override;
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // The property this node stands on.
    const Core::Property& GetProperty() const;

    bool Has(const std::string& key) const override;
    std::string ReadString(const std::string& key, const std::string& defaultValue) const override;
    int ReadInt(const std::string& key, int defaultValue) const override;
    std::int64_t ReadInt64(const std::string& key, std::int64_t defaultValue) const override;
    bool ReadBool(const std::string& key, bool defaultValue) const override;
    double ReadDouble(const std::string& key, double defaultValue) const override;

    std::string GetName() const override;
    SP<const ISerializer> GetChild(const std::string& key) const override;
    SP<const ISerializerCollection> GetCollection(const std::string& key) const override;
    bool ReadObject(const std::string& key, ISerializableBase& object) const override;

    void WriteString(const std::string& key, const std::string& value) override;
    void WriteInt(const std::string& key, int value) override;
    void WriteInt64(const std::string& key, std::int64_t value) override;
    void WriteBool(const std::string& key, bool value) override;
    void WriteDouble(const std::string& key, double value) override;

    void WriteObject(const std::string& key, const ISerializableBase& object) override;
    SP<ISerializer> CreateChild(const std::string& key) override;
    SP<ISerializerCollection> CreateCollection(const std::string& key) override;

protected:
    using Path = std::vector<std::size_t>;

    // A node at path (child indexes from root) of a tree kept alive by owner (null for a caller's tree).
    // A wrapped object's data node carries the wrapper's name.
    SerializerProperty(std::shared_ptr<Core::Property> owner, Core::Property* root, Path path,
                       std::optional<std::string> wrapperName);

private:
    friend class SerializerPropertyCollection;

    static Core::Property& Resolve(Core::Property* root, const Path& path);
    // A node at path; with unwrap, a wrapped object there gives its data node.
    static SP<SerializerProperty> MakeNode(std::shared_ptr<Core::Property> owner, Core::Property* root,
                                           Path path, bool unwrap);

    Core::Property& Node() const;
    // The scalar under key, or null when key is missing or holds a Container.
    const Core::Property* FindValue(const std::string& key) const;
    // The index of the Container child under key, or nothing.
    std::optional<std::size_t> FindContainer(const std::string& key) const;
    template <class T>
    void WriteValue(const std::string& key, const T& value);
    // Puts a new empty Container under key and returns its path.
    Path PutContainer(const std::string& key);

    RefCountImpl m_refCount;
    std::shared_ptr<Core::Property> m_owner;
    Core::Property* m_root;
    Path m_path;
    std::optional<std::string> m_wrapperName;
};

}  // namespace RudidUtil
}  // namespace Zelbor
