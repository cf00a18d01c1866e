#pragma once
// Code-page conversion with the Windows calls' contracts.
// The ANSI code page (CP_ACP) is GBK (936) by default and can be changed for
// the process with SetAnsiCodePage, as a user's regional setting would.

#include <string>
#include <string_view>

#include "interfaces/win32/WinTypes.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_GBK = 936;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

// As on Windows: a length of -1 means "zero-terminated, terminator counted";
// a destination size of 0 asks for the size needed. Returns the number of
// units written (or needed), 0 on failure.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes,
                        LPWSTR destination, int destinationChars);
// Characters the code page cannot represent become lpDefaultChar (or '?'),
// and *lpUsedDefaultChar is set when that happened (UTF-8 takes neither).
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceChars,
                        LPSTR destination, int destinationBytes, LPCSTR defaultChar,
                        BOOL* usedDefaultChar);
UINT GetACP();

namespace qob::win32 {

// Sets the process's ANSI code page (936 by default). Returns the previous one.
UINT SetAnsiCodePage(UINT codePage);

// Whole-string conversions built on the calls above.
std::wstring MultiByteToWide(std::string_view text, UINT codePage = CP_ACP);
std::string WideToMultiByte(std::wstring_view text, UINT codePage = CP_ACP,
                            bool* usedDefaultChar = nullptr);
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

}  // namespace qob::win32
