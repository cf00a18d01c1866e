#pragma once
// Reading INI-style profile files with the Windows profile calls' rules.
//
// - Sections are headed by "[name]"; entries are "key=value" lines. Section
//   and key names match without regard to case. White space around names and
//   values, and inside the brackets, is trimmed; so are the names asked for.
// - A line whose first non-blank character is ';' is a comment; a ';' inside
//   a value is part of it. Blank lines are skipped. Lines before the first
//   section belong to no section.
// - When a section name occurs twice, the first section is the one read;
//   when a key occurs twice in it, its first line wins.
// - The file is UTF-16 (little or big endian) when it starts with that byte
//   order mark, UTF-8 when it starts with the UTF-8 mark, and otherwise text
//   in the ANSI code page (see CodePage.h). Lines end with CR, LF or CRLF.
// - The file is read anew by every call; nothing is cached. A relative path
//   is taken from the current directory. A file that cannot be read counts as
//   missing.

#include "interfaces/win32/WinTypes.h"

// The value of key in section, into buffer (size characters with the
// terminating zero). A value held in one pair of matching single or double
// quotes loses them. When the section or key is missing, or the file is, the
// default is copied instead (null means "", trailing blanks are dropped).
// A text longer than size - 1 is cut to size - 1 characters.
// Returns the number of characters stored, without the terminating zero.
//
// With a null section: the names of all sections; with a null key: the names
// of all keys of the section (lines without '=' are not keys). Both as a
// block of zero-terminated names ended by an empty one; a block that does not
// fit is cut at the buffer's end, ended by two zeros, and size - 2 is
// returned.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                               LPWSTR buffer, DWORD size, LPCWSTR fileName);

// All entries of the section as a block of zero-terminated "key=value" texts
// (names and values trimmed, quotes kept) ended by an empty text; a line
// without '=' comes back as it stands (trimmed); comments are skipped.
// Returns the number of characters stored without the block's final zero:
// 0 for a missing file or section. A block that does not fit is cut at the
// buffer's end, ended by two zeros, and size - 2 is returned.
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buffer, DWORD size, LPCWSTR fileName);
