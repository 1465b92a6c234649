/*
 * Keeps a path as UTF-8 text and converts it to std::filesystem::path for each operation, then
 * back to UTF-8 for the result. The constructors and the QString conversion cut the text at its
 * first NUL, so the stored text matches what C functions see through c_str().
 */
#include <BaseRuntime/Path/ioPath.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace Zelbor {
namespace {

std::string UpToFirstNul(const std::string& text)
{
    // Without a NUL, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

fs::path ToFs(const std::string& utf8)
{
    return fs::u8path(utf8);
}

ioPath FromFs(const fs::path& path)
{
    return ioPath(path.u8string());
}

}  // namespace

ioPath::ioPath(const char* utf8) : m_utf8(utf8 ? utf8 : "") {}

ioPath::ioPath(const std::string& utf8) : m_utf8(UpToFirstNul(utf8)) {}

template <>
ioPath& ioPath::innerFrom<QString>(const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    m_utf8.assign(bytes.constData(), std::strlen(bytes.constData()));
    return *this;
}

template <>
QString ioPath::innerTo<QString>() const
{
    return QString::fromUtf8(m_utf8.data(), static_cast<int>(m_utf8.size()));
}

bool ioPath::exists() const
{
    // The error_code overload makes a failed lookup, such as a denied one, return false instead of
    // throwing.
    std::error_code error;
    return !m_utf8.empty() && fs::exists(ToFs(m_utf8), error);
}

ioPath ioPath::filename() const
{
    return FromFs(ToFs(m_utf8).filename());
}

ioPath ioPath::extension() const
{
    // Only the last dot counts: "a/b.tar.gz" has the extension ".gz" and the stem "b.tar".
    return FromFs(ToFs(m_utf8).extension());
}

ioPath ioPath::stem() const
{
    return FromFs(ToFs(m_utf8).stem());
}

ioPath ioPath::parent_path() const
{
    return FromFs(ToFs(m_utf8).parent_path());
}

bool ioPath::has_parent_path() const
{
    return ToFs(m_utf8).has_parent_path();
}

bool ioPath::is_absolute() const
{
    return ToFs(m_utf8).is_absolute();
}

// Gives the size of a file, or for a folder the sum of the regular files below it. Zero can mean
// an empty file as well as a missing path or an error.
std::uintmax_t ioPath::file_size() const
{
    std::error_code error;
    const fs::path path = ToFs(m_utf8);
    const fs::file_status status = fs::status(path, error);
    if (error)
        return 0;
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(path, error);
        return error ? 0 : size;
    }
    if (!fs::is_directory(status))
        return 0;
    std::uintmax_t total = 0;
    // An error while walking ends the loop, and the total so far is returned; an entry whose own
    // size cannot be read is just left out.
    for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (it->is_regular_file(entryError)) {
            const std::uintmax_t size = it->file_size(entryError);
            if (!entryError)
                total += size;
        }
    }
    return total;
}

ioPath& ioPath::operator/=(const ioPath& other)
{
    // An absolute right side replaces the left one: "/a" joined with "b" gives "/a/b", but with
    // "/b" gives "/b".
    m_utf8 = (ToFs(m_utf8) / ToFs(other.m_utf8)).u8string();
    return *this;
}

}  // namespace Zelbor
