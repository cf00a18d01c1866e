#pragma once
// File existence and opening with the Windows calls' contracts. Paths are
// wide text at the API and UTF-8 on disk; a relative path is taken from the
// current directory.

#include <cstdint>

#include "interfaces/win32/LastError.h"
#include "interfaces/win32/WinTypes.h"

inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// The handle value CreateFileW gives on failure.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// The attributes of a file or folder (READONLY when it cannot be written,
// DIRECTORY for a folder, NORMAL for a plain file with no other attribute),
// or INVALID_FILE_ATTRIBUTES when it does not exist or the path is null.
DWORD GetFileAttributesW(LPCWSTR path);

// TRUE when a file or folder of that name exists.
BOOL PathFileExistsW(LPCWSTR path);

// Opens or creates a file (the share mode is accepted; this platform has no
// share locks). Gives INVALID_HANDLE_VALUE on failure, with GetLastError
// telling why. A folder cannot be opened. Template and security arguments
// are ignored.
HANDLE CreateFileW(LPCWSTR path, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
BOOL CloseHandle(HANDLE handle);
