// Code-page conversion over iconv, with the Windows calls' contracts.
#include "interfaces/win32/CodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The process-wide ANSI code page, read by GetACP() and Resolve() and swapped by
// SetAnsiCodePage(). It is atomic because conversions may run on several threads.
std::atomic<UINT> g_ansiCodePage{CP_GBK};

// Maps the symbolic code pages to the current ANSI one; OEM and thread code pages are not told
// apart from it. Call it before Decode or Encode, which know only concrete numbers.
UINT Resolve(UINT codePage) {
  if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP)
    return g_ansiCodePage.load();
  return codePage;
}

// The iconv name of a Windows code page; nullptr when it is not supported.
const char* IconvName(UINT codePage) {
  switch (codePage) {
    case 936: return "CP936";
    case 54936: return "GB18030";
    case 950: return "BIG5";
    case 932: return "CP932";
    case 949: return "CP949";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    case CP_UTF8: return "UTF-8";
    default: return nullptr;
  }
}

// One iconv descriptor for the duration of a conversion.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  // iconv_open reports failure as (iconv_t)-1, which must not be passed to iconv_close.
  ~Converter() {
    if (ok()) iconv_close(m_cd);
  }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

// UTF-8 is decoded and encoded by hand: it is the conversion of every file
// path and XML or workbook text, too frequent for an iconv descriptor each.
// Each maximal invalid subsequence becomes one U+FFFD unless failOnInvalid.
bool DecodeUtf8(const char* data, size_t size, bool failOnInvalid, std::wstring& out) {
  out.clear();
  // Each input byte yields at most one wide character, so this is enough for any input.
  out.reserve(size);
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  const auto* end = p + size;
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      out.push_back(static_cast<wchar_t>(c));
      ++p;
      continue;
    }
    int length = 0;
    char32_t code = 0;
    char32_t low = 0, high = 0x7F;  // the valid range of the second byte is narrowed below
    // Lead bytes outside these three ranges leave length at 0 and are invalid by themselves: 80 to
    // BF are continuation bytes, C0 and C1 could only start overlong forms, and F5 upwards would
    // exceed U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    }
    int taken = 1;
    bool valid = length > 0;
    for (int i = 1; valid && i < length; ++i) {
      if (p + i >= end) {
        valid = false;
        break;
      }
      unsigned char next = p[i];
      low = 0x80;
      high = 0xBF;
      if (i == 1) {
        // After E0 or F0 a smaller second byte would be an overlong form, a character that fits in
        // fewer bytes.
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;  // no surrogates
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
      }
      if (next < low || next > high) {
        valid = false;
        break;
      }
      code = (code << 6) | (next & 0x3F);
      ++taken;
    }
    if (!valid) {
      if (failOnInvalid) return false;
      out.push_back(L'\xFFFD');
      // Skips only the bytes that fitted together. For E2 28 taken is 1, so E2 becomes U+FFFD and
      // 28 is read again as "(". A truncated F0 9F 98 at the end has taken 3 and gives a single
      // U+FFFD.
      p += taken;
      continue;
    }
    // One wchar_t takes the whole code point, which relies on a 32-bit wchar_t, as on Linux.
    out.push_back(static_cast<wchar_t>(code));
    p += length;
  }
  return true;
}

void EncodeUtf8(const wchar_t* data, size_t size, std::string& out) {
  out.clear();
  out.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    auto c = static_cast<char32_t>(data[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // Each wchar_t is taken as a full code point, so surrogates are not paired up: both halves
      // of a pair become a U+FFFD of their own.
      if (c >= 0xD800 && c <= 0xDFFF) {
        out += "\xEF\xBF\xBD";  // a lone surrogate
        continue;
      }
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c <= 0x10FFFF) {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out += "\xEF\xBF\xBD";
    }
  }
}

// Decodes bytes to wide characters. Invalid sequences become U+FFFD (UTF-8)
// or '?' (double-byte code pages) unless failOnInvalid is set.
bool Decode(UINT codePage, const char* data, size_t size, bool failOnInvalid,
            std::wstring& out) {
  out.clear();
  // Empty input succeeds with empty output, even for a code page that is not supported.
  if (size == 0) return true;
  if (codePage == CP_UTF8) return DecodeUtf8(data, size, failOnInvalid, out);
  const char* name = IconvName(codePage);
  if (!name) return false;
  Converter cv("WCHAR_T", name);
  if (!cv.ok()) return false;
  const wchar_t replacement = codePage == CP_UTF8 ? L'\xFFFD' : L'?';
  std::wstring buffer(size + 4, L'\0');
  char* in = const_cast<char*>(data);
  size_t inLeft = size;
  while (inLeft > 0) {
    // The buffer is filled from its start in every round, and what was produced is moved to out at
    // once. Output that does not fit (E2BIG) therefore only costs another round, with in and
    // inLeft already advanced.
    char* outPtr = reinterpret_cast<char*>(buffer.data());
    size_t outLeft = buffer.size() * sizeof(wchar_t);
    size_t rc = iconv(cv.get(), &in, &inLeft, &outPtr, &outLeft);
    size_t produced = (buffer.size() * sizeof(wchar_t) - outLeft) / sizeof(wchar_t);
    out.append(buffer.data(), produced);
    // Any result but -1 means that all input was consumed.
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (truncated sequence at the end): one byte is replaced.
    if (failOnInvalid) return false;
    out.push_back(replacement);
    ++in;
    --inLeft;
    // Returns the descriptor to its initial state, so that decoding starts afresh at the next
    // byte. In code page 936 a final lone lead byte 81 after "a" thus gives "a?".
    iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

// Encodes wide characters; unrepresentable characters become defaultChar.
bool Encode(UINT codePage, const wchar_t* data, size_t size, const char* defaultChar,
            bool* usedDefault, std::string& out) {
  out.clear();
  // Cleared before any return, so the caller gets a definite answer on failure as well.
  if (usedDefault) *usedDefault = false;
  if (size == 0) return true;
  if (codePage == CP_UTF8) {
    EncodeUtf8(data, size, out);
    return true;
  }
  const char* name = IconvName(codePage);
  if (!name) return false;
  Converter cv(name, "WCHAR_T");
  if (!cv.ok()) return false;
  const std::string fallback = defaultChar ? defaultChar : "?";
  std::string buffer(size * 4 + 8, '\0');
  char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(data));
  size_t inLeft = size * sizeof(wchar_t);
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    size_t rc = iconv(cv.get(), &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer.data(), buffer.size() - outLeft);
    if (rc != static_cast<size_t>(-1)) break;
    // Full buffer, not a bad character: go on with the remaining input.
    if (errno == E2BIG) continue;
    if (codePage == CP_UTF8) {
      out += "\xEF\xBF\xBD";  // a lone surrogate or out-of-range value
    } else {
      out += fallback;
      if (usedDefault) *usedDefault = true;
    }
    in += sizeof(wchar_t);
    // iconv stops in front of the character it cannot convert, so one whole wchar_t is skipped,
    // not one byte.
    inLeft -= sizeof(wchar_t);
    iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

}  // namespace

UINT GetACP() { return g_ansiCodePage.load(); }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes,
                        LPWSTR destination, int destinationChars) {
  // A length of -1 is the only negative value accepted; it stands for null-terminated text.
  if (!source || sourceBytes == 0 || sourceBytes < -1 || destinationChars < 0) return 0;
  // With -1 the terminator is converted and counted too: "ab" gives 3. With an explicit length no
  // terminator is added, so the caller must not expect one.
  size_t size = sourceBytes == -1 ? std::strlen(source) + 1 : static_cast<size_t>(sourceBytes);
  std::wstring wide;
  if (!Decode(Resolve(codePage), source, size, (flags & MB_ERR_INVALID_CHARS) != 0, wide))
    return 0;
  // A destination size of 0 asks for the length needed. The conversion is done in full for this,
  // so the later real call costs the same again.
  if (destinationChars == 0) return static_cast<int>(wide.size());
  // A buffer that is too small gets nothing at all, not a shortened text.
  if (!destination || wide.size() > static_cast<size_t>(destinationChars)) return 0;
  std::wmemcpy(destination, wide.data(), wide.size());
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceChars,
                        LPSTR destination, int destinationBytes, LPCSTR defaultChar,
                        BOOL* usedDefaultChar) {
  if (!source || sourceChars == 0 || sourceChars < -1 || destinationBytes < 0) return 0;
  UINT cp = Resolve(codePage);
  // Tested after Resolve, so CP_ACP is refused as well when the ANSI code page is UTF-8.
  if (cp == CP_UTF8 && (defaultChar || usedDefaultChar)) return 0;  // as Windows refuses
  size_t size = sourceChars == -1 ? std::wcslen(source) + 1 : static_cast<size_t>(sourceChars);
  std::string bytes;
  bool used = false;
  if (!Encode(cp, source, size, defaultChar, &used, bytes)) return 0;
  // Set as soon as the conversion succeeds, so a length query or a buffer that is too small
  // reports it too.
  if (usedDefaultChar) *usedDefaultChar = used ? TRUE : FALSE;
  if (destinationBytes == 0) return static_cast<int>(bytes.size());
  if (!destination || bytes.size() > static_cast<size_t>(destinationBytes)) return 0;
  std::memcpy(destination, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}

namespace qob::win32 {

// Returns the former code page so that a caller can restore it. The value is not checked here;
// with one that IconvName does not know, conversions of non-empty text through CP_ACP fail.
UINT SetAnsiCodePage(UINT codePage) { return g_ansiCodePage.exchange(codePage); }

// The result of Decode is dropped: an unsupported code page yields an empty string, just as empty
// input does. Invalid bytes are replaced, not refused.
std::wstring MultiByteToWide(std::string_view text, UINT codePage) {
  std::wstring out;
  Decode(Resolve(codePage), text.data(), text.size(), false, out);
  return out;
}

// Characters the code page lacks become "?", and usedDefaultChar, which may be null, tells whether
// that happened. For UTF-8 it stays false even where a U+FFFD was put in.
std::string WideToMultiByte(std::wstring_view text, UINT codePage, bool* usedDefaultChar) {
  std::string out;
  Encode(Resolve(codePage), text.data(), text.size(), nullptr, usedDefaultChar, out);
  return out;
}

std::wstring Utf8ToWide(std::string_view text) { return MultiByteToWide(text, CP_UTF8); }
std::string WideToUtf8(std::wstring_view text) { return WideToMultiByte(text, CP_UTF8); }

}  // namespace qob::win32
