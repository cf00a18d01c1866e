#pragma once
// Result buffers: the host's linked lists of typed values, used for system
// variables, selection filters, extension records and LISP arguments.
//
// A chain is built with acutBuildList and released with acutRelRb, which
// also frees the strings it holds (allocate them with acutNewString, or let
// acutBuildList copy them). The value type of a code follows the DXF rules:
//   0-9, 100-109, 300-309, 410-419, 999-1009       string   (const wchar_t*)
//   10-39, 210-239, 1010-1013                      3D point (const double*)
//   40-59, 110-149, 1040-1042                      real     (double)
//   60-79, 170-179, 270-289, 370-389, 400-409,
//   1060-1070                                      16-bit integer (int)
//   90-99, 420-429, 440-449, 1071                  32-bit integer (int)
//   160-169                                        64-bit integer (std::int64_t)
//   -1, -2, 330-369                                entity name (const ads_name)
//   310-319, 1004                                  binary chunk (not built by acutBuildList)
// and for the RT codes: RTREAL/RTANG/RTORINT real, RTPOINT/RT3DPOINT point,
// RTSHORT short, RTLONG long, RTINT64 64-bit, RTSTR/RTDXF0 string,
// RTENAME/RTPICKS name, RTLB/RTLE/RTDOTE/RTNIL/RTT/RTVOID/RTNONE no value.
// acutBuildList stops at 0 or RTNONE (so use RTDXF0 for group 0).

#include <cstdint>
#include <string>
#include <vector>

#include "interfaces/host/AdeskTypes.h"

struct ads_binary {
  short clen;
  char* buf;
};

union ads_u_val {
  ads_real rreal;
  ads_real rpoint[3];
  short rint;
  wchar_t* rstring;
  std::int32_t rlong;
  std::int64_t mnInt64;
  std::int64_t rlname[2];
  ads_binary rbinary;
};

struct resbuf {
  resbuf* rbnext;
  short restype;
  ads_u_val resval;
};

// A new zero-filled buffer of the given type (nullptr on no memory).
resbuf* acutNewRb(int type);
// Releases a whole chain and the strings and binary chunks it holds.
int acutRelRb(resbuf* rb);
// Builds a chain from (code, value) pairs ended by 0 or RTNONE; strings are
// copied. Returns nullptr for a code it does not know.
resbuf* acutBuildList(int code, ...);
// Copies a string into host-allocated memory that acutRelRb may free.
int acutNewString(const wchar_t* source, wchar_t*& destination);
void acutDelString(wchar_t*& string);

namespace qob::host {

enum class ValueKind { None, Real, Point, Short, Long, Int64, String, Name, Binary };
// The kind of value a result-buffer type code holds (ValueKind::None for
// codes that carry nothing or that the host does not know).
ValueKind ValueKindOf(int code);
bool IsKnownCode(int code);

// One value of a chain as a plain C++ value; what extension records and
// tests hold.
struct ResultValue {
  int code = RTNONE;
  double real = 0.0;
  double point[3] = {0.0, 0.0, 0.0};
  std::int64_t integer = 0;  // Short, Long and Int64
  std::int64_t name[2] = {0, 0};
  std::wstring text;
  std::vector<char> binary;

  static ResultValue Real(int code, double v);
  static ResultValue Point(int code, double x, double y, double z);
  static ResultValue Integer(int code, std::int64_t v);
  static ResultValue Text(int code, std::wstring v);
  bool operator==(const ResultValue& other) const;
};

std::vector<ResultValue> ToValues(const resbuf* chain);
// A new chain (caller releases with acutRelRb); nullptr for an empty list.
resbuf* ToChain(const std::vector<ResultValue>& values);
resbuf* CopyChain(const resbuf* chain);
bool ChainsEqual(const resbuf* a, const resbuf* b);
// Sets a buffer's string, freeing the one it held.
void SetString(resbuf* rb, const wchar_t* text);

}  // namespace qob::host
