// BSTR: a wchar_t string with its length in characters stored just before
// the first character, and a terminating zero after the last.

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>

#include "interfaces/com/OleAuto.h"

namespace {

// The header sits in front of the characters; 8 bytes keep them aligned.
struct alignas(8) BstrHeader {
  std::uint32_t length;
  std::uint32_t reserved;
};

// Steps back 8 bytes from the characters to their header. The pointer must be non-null and come
// from Allocate, since nothing here can check it.
BstrHeader* HeaderOf(BSTR text) {
  return reinterpret_cast<BstrHeader*>(reinterpret_cast<char*>(text) - sizeof(BstrHeader));
}

BSTR Allocate(UINT length) {
  // Keeps the whole block's byte count within 32 bits. With 4-byte characters the limit is
  // 1073741820, which needs 4294967292 bytes including header and terminator.
  constexpr std::size_t kMax =
      (std::numeric_limits<std::uint32_t>::max() - sizeof(BstrHeader)) / sizeof(OLECHAR) - 1;
  if (length > kMax) return nullptr;
  const std::size_t bytes = sizeof(BstrHeader) + (std::size_t{length} + 1) * sizeof(OLECHAR);
  void* block = std::malloc(bytes);
  if (!block) return nullptr;
  auto* header = static_cast<BstrHeader*>(block);
  header->length = length;
  header->reserved = 0;
  // Callers hold a pointer into the middle of the block, so it must be released through
  // SysFreeString and not with free.
  BSTR text = reinterpret_cast<BSTR>(header + 1);
  text[length] = L'\0';
  return text;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  BSTR result = Allocate(length);
  if (!result) return nullptr;
  // A null text gives a zeroed string of the requested length that the caller can fill in.
  if (text)
    std::memcpy(result, text, std::size_t{length} * sizeof(OLECHAR));
  else
    std::memset(result, 0, std::size_t{length} * sizeof(OLECHAR));
  return result;
}

BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength) {
  // The characters hold the bytes; a partial last character is zero-filled.
  const UINT length = (byteLength + sizeof(OLECHAR) - 1) / sizeof(OLECHAR);
  BSTR result = Allocate(length);
  if (!result) return nullptr;
  // Cleared first because the copy may end inside the last character: 5 bytes take two 4-byte
  // characters, and the last 3 bytes stay zero.
  std::memset(result, 0, std::size_t{length} * sizeof(OLECHAR));
  if (bytes) std::memcpy(result, bytes, byteLength);
  return result;
}

int SysReAllocString(BSTR* target, const OLECHAR* text) {
  if (!target) return FALSE;
  // Copying before freeing lets text point into the old string, and a failed allocation leaves the
  // target unchanged.
  BSTR fresh = SysAllocString(text);
  // A null text is no failure; it sets the target to null.
  if (text && !fresh) return FALSE;
  SysFreeString(*target);
  *target = fresh;
  return TRUE;
}

int SysReAllocStringLen(BSTR* target, const OLECHAR* text, UINT length) {
  if (!target) return FALSE;
  BSTR fresh = SysAllocStringLen(text, length);
  if (!fresh) return FALSE;
  SysFreeString(*target);
  *target = fresh;
  return TRUE;
}

void SysFreeString(BSTR text) {
  if (text) std::free(HeaderOf(text));
}

UINT SysStringLen(BSTR text) { return text ? HeaderOf(text)->length : 0; }

UINT SysStringByteLen(BSTR text) { return SysStringLen(text) * sizeof(OLECHAR); }
