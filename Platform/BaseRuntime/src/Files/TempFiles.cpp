#include <BaseRuntime/Files/TempFiles.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>
#include <BaseRuntime/Files/FileOperations.h>

#include <glog/logging.h>
#include <QDir>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace Zelbor {
namespace Core {
namespace {

// Four draws of the random device make the 128 random bits of a name.
static_assert(std::random_device::max() - std::random_device::min() >= 0xffffffffu,
              "the random device must give 32 bits a draw");

// The process's own temporary folder: made with mkdtemp (mode 0700) on first use and removed when the
// library unloads. A forked child that exits leaves its parent's folder alone.
class PrivateTempFolder
{
public:
    PrivateTempFolder() : m_owner(::getpid())
    {
        ioPath pattern;
        pattern.innerFrom(QDir::tempPath());
        pattern /= "glimmora-XXXXXX";
        std::vector<char> name(pattern.utf8string().begin(), pattern.utf8string().end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) {
            const int error = errno;
            BOOST_THROW_EXCEPTION(AddStack(CoreException("Cannot create the private temporary folder: " +
                                                         std::generic_category().message(error))
                                           << TagFilename(pattern.utf8string())));
        }
        m_path = ioPath(std::string(name.data()));
        VLOG(30) << "Private temporary folder " << m_path.utf8string();
    }

    ~PrivateTempFolder()
    {
        if (::getpid() == m_owner)
            RemoveDir(m_path);
    }

    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    const ioPath& Path() const { return m_path; }

private:
    ioPath m_path;
    pid_t m_owner;
};

const PrivateTempFolder& Folder()
{
    static const PrivateTempFolder folder;
    return folder;
}

}  // namespace

ioPath GetPrivateTempFolder()
{
    return Folder().Path();
}

ioPath GenerateTempFileName()
{
    std::random_device device;
    std::ostringstream name;
    name << "tmp" << std::hex << std::setfill('0');
    for (int i = 0; i < 4; ++i)
        name << std::setw(8) << static_cast<std::uint32_t>(device());
    name << ".tmp";
    return GetPrivateTempFolder() / name.str();
}

}  // namespace Core
}  // namespace Zelbor
