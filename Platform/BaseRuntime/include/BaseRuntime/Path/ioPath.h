#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>

namespace Zelbor {

// A file-system path held as UTF-8 text. A path ends at its first NUL character, as the operating
// system would read it. Decomposition follows std::filesystem: extension() keeps its dot and is
// empty for "noext" and for names that only start with a dot; "/a/b/" has the parent "/a/b" and an
// empty file name.
class BASERUNTIME_EXPORT ioPath
{
public:
    ioPath() = default;
    ioPath(const char* utf8);         // NOLINT(google-explicit-constructor): paths are written as text
    ioPath(const std::string& utf8);  // NOLINT(google-explicit-constructor)

    // Replaces the path by the UTF-8 form of the value and returns it (defined for QString).
    template <class T>
    ioPath& innerFrom(const T& value);
    // The path as another text type (defined for QString).
    template <class T>
    T innerTo() const;

    const std::string& utf8string() const { return m_utf8; }
    bool empty() const { return m_utf8.empty(); }
    bool exists() const;

    ioPath filename() const;
    ioPath extension() const;
    ioPath stem() const;
    ioPath parent_path() const;
    bool has_parent_path() const;
    bool is_absolute() const;

    // Bytes of a regular file; for a folder, the bytes of every regular file inside it; 0 when the
    // path does not exist or cannot be read.
    std::uintmax_t file_size() const;

    ioPath& operator/=(const ioPath& other);
    friend ioPath operator/(ioPath left, const ioPath& right) { return left /= right; }

    bool operator==(const ioPath& other) const { return m_utf8 == other.m_utf8; }
    bool operator!=(const ioPath& other) const { return m_utf8 != other.m_utf8; }
    bool operator<(const ioPath& other) const { return m_utf8 < other.m_utf8; }

private:
    std::string m_utf8;
};

template <>
BASERUNTIME_EXPORT ioPath& ioPath::innerFrom<QString>(const QString& value);
template <>
BASERUNTIME_EXPORT QString ioPath::innerTo<QString>() const;

}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::ioPath)
