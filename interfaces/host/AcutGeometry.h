#pragma once
// The host's point utilities on ads_point, and its wildcard matching.

#include "interfaces/host/AdeskTypes.h"

// Angle of the direction from p1 to p2 in the XY plane, 0 to 2*pi.
ads_real acutAngle(const ads_point p1, const ads_point p2);
// The point at distance dist from point in direction angle (XY plane; z kept).
void acutPolar(const ads_point point, ads_real angle, ads_real dist, ads_point result);
// Distance in 3D.
ads_real acutDistance(const ads_point p1, const ads_point p2);
// Intersection of the lines from1-to1 and from2-to2 (3D; they must meet
// within 1e-10). teston non-zero: both are bounded segments. RTNORM when
// they intersect (result written), RTNONE otherwise.
int acdbInters(const ads_point from1, const ads_point to1, const ads_point from2, const ads_point to2, int teston, ads_point result);

// Wildcard matching: '#' a digit, '@' a letter, '.' a character that is
// neither, '*' any sequence, '?' any character, '~' (first) negation,
// "[...]" one of (with ranges, "[~...]" none of), '`' escapes, ','
// separates alternatives. RTNORM on a match, RTERROR otherwise.
int acutWcMatch(const wchar_t* string, const wchar_t* pattern);
int acutWcMatchEx(const wchar_t* string, const wchar_t* pattern, bool ignoreCase);
