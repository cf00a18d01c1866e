// File existence and opening over POSIX calls.

#include "interfaces/win32/FileSystem.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "interfaces/win32/CodePage.h"

namespace {

// What a HANDLE from CreateFileW points to.
struct FileHandle {
  // A POSIX descriptor, or -1 for none. CreateFileW allocates the struct and CloseHandle closes
  // the descriptor and frees it.
  int descriptor = -1;
};

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    default: return ERROR_INVALID_PARAMETER;
  }
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR path) {
  if (path == nullptr || *path == L'\0') {
    // A null path and an empty one fail with different error codes.
    SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string onDisk = qob::win32::WideToUtf8(path);
  struct stat info {};
  // stat follows symbolic links, so a link whose target is gone counts as missing.
  if (::stat(onDisk.c_str(), &info) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = 0;
  if (S_ISDIR(info.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Read-only here means that this process may not write to the path, judged by access and not by
  // a stored attribute.
  if (::access(onDisk.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
  // NORMAL is returned only when no other attribute applies.
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

BOOL PathFileExistsW(LPCWSTR path) {
  // Directories count as existing too. On failure the last error is the one GetFileAttributesW
  // set.
  return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES ? TRUE : FALSE;
}

HANDLE CreateFileW(LPCWSTR path, DWORD desiredAccess, DWORD /*shareMode*/,
                   LPSECURITY_ATTRIBUTES /*security*/, DWORD creationDisposition,
                   DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
  if (path == nullptr || *path == L'\0') {
    SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const bool read = (desiredAccess & GENERIC_READ) != 0;
  const bool write = (desiredAccess & GENERIC_WRITE) != 0;
  // Without GENERIC_WRITE the file is opened for reading, even if no access was requested.
  int flags = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
  switch (creationDisposition) {
    // O_EXCL makes open fail with EEXIST if the file is already there, reported as
    // ERROR_FILE_EXISTS.
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
      if (!write) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      flags |= O_TRUNC;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  const std::string onDisk = qob::win32::WideToUtf8(path);
  struct stat info {};
  // POSIX can open a directory for reading, so directories are turned away before open is called.
  if (::stat(onDisk.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // O_CLOEXEC keeps the descriptor out of programs started by exec; the process umask reduces the
  // 0666 mode of a new file.
  const int descriptor = ::open(onDisk.c_str(), flags | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  SetLastError(ERROR_SUCCESS);
  // The caller owns the handle and must pass it to CloseHandle.
  return new FileHandle{descriptor};
}

BOOL CloseHandle(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The cast is unchecked, so only handles from CreateFileW may come here, each once.
  auto* file = static_cast<FileHandle*>(handle);
  const int result = ::close(file->descriptor);
  // The struct is freed even if close fails, so the handle is invalid after either result.
  delete file;
  return result == 0 ? TRUE : FALSE;
}
