/*
 * Win32 versions of the file-system calls. char16_t paths are passed to the wide APIs as they are.
 * Handles are held in OwnedHandle and OwnedFindHandle while being set up, so every early return
 * closes them. FileHandle keeps its HANDLE as an intptr_t and turns GetLastError into an IoError
 * in failed().
 */
#include <windows.h>
#include <shlobj.h>
#include <io.h>

#include <utility>

#include "platform/FileSystem.h"
#include "platform/HandleHolder_win32.h"

namespace s::platform {

namespace {
// wchar_t is 16-bit UTF-16 on Windows, so the same code units are reused without conversion.
const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
}  // namespace

bool accessTest(const char16_t* path, AccessMode mode)
{
    // The enum values are _waccess's own modes: 0 tests existence, 6 tests read and write.
    return _waccess(wide(path), static_cast<int>(mode)) == 0;
}

int32_t fileAttributes(const char16_t* path)
{
    const DWORD attributes = GetFileAttributesW(wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return -1;
    return static_cast<int32_t>(attributes);
}

bool createFolder(const char16_t* path) { return CreateDirectoryW(wide(path), nullptr) != FALSE; }
bool removeFile(const char16_t* path) { return DeleteFileW(wide(path)) != FALSE; }

uint64_t fileSize(const char16_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide(path), GetFileExInfoStandard, &data))
        return 0;
    // The size is joined from two 32-bit halves: high 1 and low 0 give 4294967296.
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::vector<std::u16string> folderEntries(const char16_t* path)
{
    std::vector<std::u16string> names;
    std::u16string pattern = path;
    // "C:\dir" becomes "C:\dir\*". An empty path becomes "*", which searches the current folder.
    if (!pattern.empty() && pattern.back() != u'\\')
        pattern += u'\\';
    pattern += u'*';
    WIN32_FIND_DATAW found{};
    // The search is ended with FindClose when this holder leaves scope.
    const OwnedFindHandle search(FindFirstFileW(wide(pattern.c_str()), &found));
    if (!search)
        return names;
    do {
        const std::u16string name = reinterpret_cast<const char16_t*>(found.cFileName);
        if (name != u"." && name != u"..")
            names.push_back(name);
    } while (FindNextFileW(search.get(), &found));
    return names;
}

void notifyFileCreated(const char16_t* path)
{
    SHChangeNotify(SHCNE_CREATE, SHCNF_PATHW, path, nullptr);
}

void notifyFolderCreated(const char16_t* path)
{
    SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHW, path, nullptr);
}

// Remembers the last error in the user's terms and answers false.
bool FileHandle::failed()
{
    switch (GetLastError()) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: m_lastError = IoError::kDiskFull; break;
    case ERROR_WRITE_PROTECT: m_lastError = IoError::kReadOnly; break;
    case ERROR_ACCESS_DENIED:
    // A file another process holds is reported as a permission problem.
    case ERROR_SHARING_VIOLATION: m_lastError = IoError::kPermission; break;
    default: m_lastError = IoError::kOther; break;
    }
    return false;
}

bool FileHandle::open(const char16_t* path, Mode mode)
{
    close();
    m_lastError = IoError::kNone;
    DWORD access = GENERIC_READ;
    // OPEN_EXISTING stays for Read, so reading never creates a file.
    DWORD disposition = OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    switch (mode) {
    case Mode::Read: flags |= FILE_FLAG_SEQUENTIAL_SCAN; break;
    case Mode::WriteReplace: access |= GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
    // OPEN_ALWAYS creates a missing file but keeps an existing file's content.
    case Mode::WriteAppend: access |= GENERIC_WRITE; disposition = OPEN_ALWAYS; break;
    case Mode::WriteCreateNew: access |= GENERIC_WRITE; disposition = CREATE_NEW; break;
    }
    // Every mode shares read and write with other openers.
    OwnedHandle handle(CreateFileW(wide(path), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition, flags, nullptr));
    if (!handle)
        return failed();
    // Pipes, consoles and devices are refused; the holder closes the handle on this return.
    if (GetFileType(handle.get()) != FILE_TYPE_DISK)
        return false;
    // INVALID_SET_FILE_POINTER is also a valid low half of a position, so only a set last error
    // marks a failure.
    if (mode == Mode::WriteAppend && SetFilePointer(handle.get(), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return false;
    // Ownership passes to m_handle, and close() gives the handle back.
    m_handle = reinterpret_cast<intptr_t>(handle.release());
    return true;
}

bool FileHandle::read(void* buffer, uint32_t count, uint32_t* done)
{
    *done = 0;
    if (!isOpen())
        return false;
    DWORD got = 0;
    // A single ReadFile call may return fewer bytes than asked; 0 bytes with true means end of
    // file.
    if (!ReadFile(reinterpret_cast<HANDLE>(m_handle), buffer, count, &got, nullptr))
        return false;
    *done = got;
    return true;
}

bool FileHandle::write(const void* buffer, uint32_t count)
{
    if (!isOpen())
        return false;
    DWORD put = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(m_handle), buffer, count, &put, nullptr))
        return failed();
    if (put != count) {
        m_lastError = IoError::kDiskFull;  // a short write without an error is a full disk
        return false;
    }
    return true;
}

bool FileHandle::seek(int64_t offset, Origin origin, int64_t* newPosition)
{
    if (!isOpen())
        return false;
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER result{};
    if (!SetFilePointerEx(reinterpret_cast<HANDLE>(m_handle), distance, &result, origin == Origin::Begin ? FILE_BEGIN : FILE_END))
        return false;
    if (newPosition)
        *newPosition = result.QuadPart;
    return true;
}

bool FileHandle::flush() { return isOpen() && FlushFileBuffers(reinterpret_cast<HANDLE>(m_handle)); }
// SetEndOfFile cuts or extends the file at the current pointer.
bool FileHandle::truncateHere() { return isOpen() && SetEndOfFile(reinterpret_cast<HANDLE>(m_handle)); }

bool FileHandle::close()
{
    if (!isOpen())
        return true;
    // m_handle is cleared before closing, and the holder's close reports whether CloseHandle
    // succeeded.
    OwnedHandle handle(reinterpret_cast<HANDLE>(std::exchange(m_handle, kNoHandle)));
    return handle.close() || failed();
}

}  // namespace s::platform
