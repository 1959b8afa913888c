/*
 * POSIX versions of the file-system calls. Each UTF-16 path is turned into a UTF-8 string by
 * nativePath before the system call. Windows attribute bits are built from stat data. FileHandle
 * keeps a file descriptor in m_handle and turns errno into an IoError through failed(). Shell
 * notifications do nothing here.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/FileSystem.h"

namespace s::platform {

namespace {
// The path must end with a NUL, since its length is found by scanning for one.
std::string nativePath(const char16_t* path)
{
    size_t length = 0;
    while (path[length])
        ++length;
    return toUtf8(path, length);
}
}  // namespace

bool accessTest(const char16_t* path, AccessMode mode)
{
    // Any mode other than Exists tests both read and write permission.
    const int flags = mode == AccessMode::Exists ? F_OK : (R_OK | W_OK);
    return access(nativePath(path).c_str(), flags) == 0;
}

int32_t fileAttributes(const char16_t* path)
{
    struct stat status {};
    const std::string native = nativePath(path);
    // lstat does not follow a link, so a symlink is seen as one before its target is examined.
    if (lstat(native.c_str(), &status) != 0)
        return -1;
    int32_t attributes = 0;
    if (S_ISLNK(status.st_mode)) {
        attributes |= kAttributeReparsePoint;
        // A broken link gives only the reparse bit.
        if (stat(native.c_str(), &status) != 0)
            return attributes;
    }
    if (S_ISDIR(status.st_mode))
        attributes |= kAttributeDirectory;
    // Read-only only when no write bit is set for anyone: mode 0444 is read-only, 0644 is not,
    // whoever the caller is.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= kAttributeReadOnly;
    return attributes;
}

// The 0777 mode is reduced by the process umask.
bool createFolder(const char16_t* path) { return mkdir(nativePath(path).c_str(), 0777) == 0; }
bool removeFile(const char16_t* path) { return unlink(nativePath(path).c_str()) == 0; }

uint64_t fileSize(const char16_t* path)
{
    struct stat status {};
    // An empty file and an unreadable path both give 0.
    if (stat(nativePath(path).c_str(), &status) != 0)
        return 0;
    return static_cast<uint64_t>(status.st_size);
}

std::vector<std::u16string> folderEntries(const char16_t* path)
{
    std::vector<std::u16string> names;
    DIR* folder = opendir(nativePath(path).c_str());
    if (!folder)
        return names;
    // The order is whatever readdir yields, and a read error ends the list silently.
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        names.push_back(fromUtf8(name.data(), name.size()));
    }
    closedir(folder);
    return names;
}

void notifyFileCreated(const char16_t*) {}
void notifyFolderCreated(const char16_t*) {}

// Remembers errno in the user's terms and answers false.
bool FileHandle::failed()
{
    switch (errno) {
    case ENOSPC:
    case EDQUOT:
    // EDQUOT and EFBIG also count as a full disk, since the user must free or shrink something in
    // each case.
    case EFBIG: m_lastError = IoError::kDiskFull; break;
    case EROFS: m_lastError = IoError::kReadOnly; break;
    case EACCES:
    case EPERM: m_lastError = IoError::kPermission; break;
    default: m_lastError = IoError::kOther; break;
    }
    return false;
}

bool FileHandle::open(const char16_t* path, Mode mode)
{
    // Opening again first closes any file this handle holds.
    close();
    m_lastError = IoError::kNone;
    // O_CLOEXEC keeps the descriptor out of child processes.
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::WriteReplace: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case Mode::WriteAppend: flags |= O_RDWR | O_CREAT; break;
    case Mode::WriteCreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    }
    // New files get 0666 minus the umask.
    const int fd = ::open(nativePath(path).c_str(), flags, 0666);
    if (fd < 0)
        return failed();
    struct stat status {};
    // Only regular files are streams here: a folder or a device opened by
    // name is refused, as the Windows build refuses them.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    // The position is moved to the end once, not with O_APPEND, so a later seek still moves where
    // writes land.
    if (mode == Mode::WriteAppend && lseek(fd, 0, SEEK_END) < 0) {
        ::close(fd);
        return false;
    }
    m_handle = fd;
    return true;
}

bool FileHandle::read(void* buffer, uint32_t count, uint32_t* done)
{
    *done = 0;
    if (!isOpen())
        return false;
    auto* out = static_cast<char*>(buffer);
    // Loops until count bytes are read or end of file, retrying after EINTR. Asking for 100 bytes
    // when 60 remain gives done = 60 and true.
    while (*done < count) {
        const ssize_t got = ::read(static_cast<int>(m_handle), out + *done, count - *done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        *done += static_cast<uint32_t>(got);
    }
    return true;
}

bool FileHandle::write(const void* buffer, uint32_t count)
{
    if (!isOpen())
        return false;
    const auto* in = static_cast<const char*>(buffer);
    uint32_t written = 0;
    while (written < count) {
        const ssize_t put = ::write(static_cast<int>(m_handle), in + written, count - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return failed();
        }
        // A write that makes no progress is taken as a full disk.
        if (put == 0) {
            m_lastError = IoError::kDiskFull;
            return false;
        }
        written += static_cast<uint32_t>(put);
    }
    return true;
}

bool FileHandle::seek(int64_t offset, Origin origin, int64_t* newPosition)
{
    if (!isOpen())
        return false;
    const off_t result = lseek(static_cast<int>(m_handle), static_cast<off_t>(offset), origin == Origin::Begin ? SEEK_SET : SEEK_END);
    if (result < 0)
        return false;
    if (newPosition)
        *newPosition = result;
    return true;
}

// fsync pushes the data to the device, not just out of process buffers.
bool FileHandle::flush() { return isOpen() && fsync(static_cast<int>(m_handle)) == 0; }

bool FileHandle::truncateHere()
{
    if (!isOpen())
        return false;
    // The file is cut at the current position.
    const off_t here = lseek(static_cast<int>(m_handle), 0, SEEK_CUR);
    return here >= 0 && ftruncate(static_cast<int>(m_handle), here) == 0;
}

bool FileHandle::close()
{
    if (!isOpen())
        return true;
    const bool ok = ::close(static_cast<int>(m_handle)) == 0;
    // Cleared even when close fails, so a second close answers true.
    m_handle = kNoHandle;
    return ok || failed();
}

}  // namespace s::platform
