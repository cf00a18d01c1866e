// acutAngle, acutPolar, acutDistance, acdbInters and wildcard matching.

#include <cmath>
#include <numbers>
#include <string>

#include "platform/host/Internal.h"

// Provides angle, polar, distance and line intersection helpers on raw point arrays, plus wildcard
// matching for strings. The angle is measured in the XY plane and returned in the range from 0 up
// to two pi, while distance and intersection use all three coordinates. For wildcards,
// acutWcMatchEx passes to Match, which splits the pattern at commas, and MatchOne then tests each
// alternative against the whole string until one succeeds.
ads_real acutAngle(const ads_point p1, const ads_point p2) {
  double a = std::atan2(p2[1] - p1[1], p2[0] - p1[0]);
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}

void acutPolar(const ads_point point, ads_real angle, ads_real dist, ads_point result) {
  // Computed in full before anything is written, so result may be the same array as point.
  double x = point[0] + dist * std::cos(angle), y = point[1] + dist * std::sin(angle), z = point[2];
  result[0] = x;
  result[1] = y;
  result[2] = z;
}

ads_real acutDistance(const ads_point p1, const ads_point p2) {
  return std::sqrt((p2[0] - p1[0]) * (p2[0] - p1[0]) + (p2[1] - p1[1]) * (p2[1] - p1[1]) + (p2[2] - p1[2]) * (p2[2] - p1[2]));
}

// Finds the nearest points of two 3D lines and accepts them only if they coincide. With teston
// zero the lines run on beyond their ends. result is written only on RTNORM.
int acdbInters(const ads_point from1, const ads_point to1, const ads_point from2, const ads_point to2, int teston, ads_point result) {
  AcGePoint3d p(from1[0], from1[1], from1[2]), q(from2[0], from2[1], from2[2]);
  AcGeVector3d r = AcGePoint3d(to1[0], to1[1], to1[2]) - p, s = AcGePoint3d(to2[0], to2[1], to2[2]) - q;
  AcGeVector3d rxs = r.crossProduct(s);
  double denom = rxs.lengthSqrd();
  // denom equals |r|² |s|² sin²(angle), so this relative test rejects lines whose angle has a sine
  // up to 1e-12, whatever their lengths.
  if (r.isZeroLength() || s.isZeroLength() || denom <= 1e-24 * r.lengthSqrd() * s.lengthSqrd()) return RTNONE;
  AcGeVector3d qp = q - p;
  double t = qp.crossProduct(s).dotProduct(rxs) / denom;
  double u = qp.crossProduct(r).dotProduct(rxs) / denom;
  AcGePoint3d a = p + r * t, b = q + s * u;
  if (a.distanceTo(b) > 1e-10 * std::max(1.0, std::max(r.length(), s.length()))) return RTNONE;  // skew lines
  if (teston) {
    // Turns the distance tolerance into parameter units for each segment.
    double et = 1e-10 / std::max(r.length(), 1e-300), eu = 1e-10 / std::max(s.length(), 1e-300);
    if (t < -et || t > 1 + et || u < -eu || u > 1 + eu) return RTNONE;
  }
  result[0] = a.x;
  result[1] = a.y;
  result[2] = a.z;
  return RTNORM;
}

namespace {

wchar_t Fold(wchar_t c, bool ignoreCase) {
  if (!ignoreCase) return c;
  return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// Characters above 0x7F count as letters, so '@' accepts them and '.' refuses them.
bool IsAlpha(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c > 0x7F; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Matches one alternative (no unescaped commas) against the whole string.
bool MatchOne(const wchar_t* s, const wchar_t* p, const wchar_t* pend, bool ic) {
  while (p < pend) {
    wchar_t pc = *p;
    if (pc == L'*') {
      while (p < pend && *p == L'*') ++p;
      if (p == pend) return true;
      // Tries the rest of the pattern at each remaining position, including the empty tail, so '*'
      // can stand for nothing.
      for (const wchar_t* t = s;; ++t) {
        if (MatchOne(t, p, pend, ic)) return true;
        if (!*t) return false;
      }
    }
    if (!*s) return false;
    wchar_t sc = *s;
    switch (pc) {
      case L'?':
        break;
      case L'#':
        if (!IsDigit(sc)) return false;
        break;
      case L'@':
        if (!IsAlpha(sc)) return false;
        break;
      case L'.':
        if (IsAlpha(sc) || IsDigit(sc)) return false;
        break;
      case L'`':
        ++p;
        if (p == pend || Fold(*p, ic) != Fold(sc, ic)) return false;
        break;
      case L'[': {
        const wchar_t* q = p + 1;
        bool negate = q < pend && *q == L'~';
        if (negate) ++q;
        bool found = false;
        bool first = true;
        // A ']' directly after the opening is a member, not the end, so "[]a]" accepts ']' or 'a'.
        while (q < pend && (*q != L']' || first)) {
          wchar_t lo = *q;
          if (lo == L'`' && q + 1 < pend) lo = *++q;
          wchar_t hi = lo;
          // A '-' just before the closing bracket is not a range, so "[a-]" accepts 'a' or '-'.
          if (q + 2 < pend && q[1] == L'-' && q[2] != L']') {
            hi = q[2];
            q += 2;
          }
          if (Fold(sc, ic) >= Fold(lo, ic) && Fold(sc, ic) <= Fold(hi, ic)) found = true;
          ++q;
          first = false;
        }
        if (q >= pend) return false;  // unterminated class
        if (found == negate) return false;
        // Stops on the ']' itself; the shared ++p below steps past it.
        p = q;
        break;
      }
      default:
        if (Fold(pc, ic) != Fold(sc, ic)) return false;
    }
    ++s;
    ++p;
  }
  // The pattern is used up, so the string must be too: "A" does not match "AB".
  return *s == 0;
}

bool Match(const wchar_t* s, const wchar_t* pattern, bool ic) {
  const wchar_t* p = pattern;
  while (true) {
    // One alternative ends at an unescaped comma outside a class.
    const wchar_t* end = p;
    bool inClass = false;
    while (*end && (inClass || *end != L',')) {
      // Steps over the escaped character, so an escaped comma does not split the pattern.
      if (*end == L'`' && end[1]) {
        end += 2;
        continue;
      }
      if (*end == L'[') inClass = true;
      else if (*end == L']') inClass = false;
      ++end;
    }
    const wchar_t* start = p;
    // A leading '~' negates its own alternative only. For "AB", the pattern "~A*,AB" fails on the
    // first alternative and succeeds on the second.
    bool negate = start < end && *start == L'~';
    if (negate) ++start;
    bool m = MatchOne(s, start, end, ic);
    if (m != negate) return true;
    if (!*end) return false;
    p = end + 1;
  }
}

}  // namespace

int acutWcMatch(const wchar_t* string, const wchar_t* pattern) { return acutWcMatchEx(string, pattern, false); }

int acutWcMatchEx(const wchar_t* string, const wchar_t* pattern, bool ignoreCase) {
  // Null arguments and an ordinary mismatch return the same code.
  if (!string || !pattern) return RTERROR;
  return Match(string, pattern, ignoreCase) ? RTNORM : RTERROR;
}
