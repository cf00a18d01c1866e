#pragma once
// Basic types of the host's programming interface: fixed-size integers,
// the ADS point and name arrays, and the host's result codes and
// result-buffer type codes.

#include <cstdint>

namespace Adesk {
using Int8 = std::int8_t;
using Int16 = std::int16_t;
using Int32 = std::int32_t;
using Int64 = std::int64_t;
using UInt8 = std::uint8_t;
using UInt16 = std::uint16_t;
using UInt32 = std::uint32_t;
using UInt64 = std::uint64_t;
using Boolean = bool;
inline constexpr Boolean kFalse = false;
inline constexpr Boolean kTrue = true;
using LongPtr = std::intptr_t;
using ULongPtr = std::uintptr_t;
using IntPtr = std::intptr_t;
using GsMarker = std::intptr_t;
// The value behind an object identifier (AcDbObjectId::asOldId).
using IntDbId = std::int64_t;
}  // namespace Adesk

using ads_real = double;
using ads_point = ads_real[3];
using ads_pointp = ads_real*;
// An entity name or selection-set name: [0] identifies the entity (its
// AcDbObjectId::asOldId) or the set, [1] is 0.
using ads_name = std::int64_t[2];
using ads_namep = std::int64_t*;

// Indices into ads_point.
inline constexpr int X = 0;
inline constexpr int Y = 1;
inline constexpr int Z = 2;

// Result-buffer type codes (restype values besides DXF group codes).
inline constexpr int RTNONE = 5000;    // no value; also ends an argument list
inline constexpr int RTREAL = 5001;
inline constexpr int RTPOINT = 5002;   // 2D point (z ignored)
inline constexpr int RTSHORT = 5003;   // 16-bit integer
inline constexpr int RTANG = 5004;
inline constexpr int RTSTR = 5005;     // string
inline constexpr int RTENAME = 5006;
inline constexpr int RTPICKS = 5007;
inline constexpr int RTORINT = 5008;
inline constexpr int RT3DPOINT = 5009;
inline constexpr int RTLONG = 5010;    // 32-bit integer
inline constexpr int RTVOID = 5014;
inline constexpr int RTLB = 5016;
inline constexpr int RTLE = 5017;
inline constexpr int RTDOTE = 5018;
inline constexpr int RTNIL = 5019;
inline constexpr int RTDXF0 = 5020;    // DXF group 0 (entity type) in selection filters
inline constexpr int RTT = 5021;
inline constexpr int RTRESBUF = 5023;
inline constexpr int RTINT64 = 5031;   // 64-bit integer

// Result codes of the editor and selection functions.
inline constexpr int RTNORM = 5100;    // normal
inline constexpr int RTERROR = -5001;  // error (also: nothing selected)
inline constexpr int RTCAN = -5002;    // cancelled by the user
inline constexpr int RTREJ = -5003;    // request rejected
inline constexpr int RTFAIL = -5004;
inline constexpr int RTKWORD = -5005;  // the user entered a keyword
inline constexpr int RTINPUTTRUNCATED = -5008;
