/*
 * Defines the global g_bFastCalMode switch, which starts at 0.
 */
#include "interfaces/kernel/GeTolerance.h"

namespace QobGeLib {
int g_bFastCalMode = 0;
}  // namespace QobGeLib
