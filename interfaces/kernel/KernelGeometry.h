#pragma once
// All of the kernel's geometry in one include.

#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/QobExport2.h"
#include "interfaces/kernel/TADSGePoint3d.h"
#include "interfaces/kernel/TADSGePointList.h"
#include "interfaces/kernel/TArray.h"
#include "interfaces/kernel/TDPtrList.h"
#include "interfaces/kernel/TGGeArc.h"
#include "interfaces/kernel/TGGeCurveSegment.h"
#include "interfaces/kernel/TGGeLine.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "interfaces/kernel/TGGeRectAngle.h"
#include "interfaces/kernel/TGGeRegion.h"
#include "interfaces/kernel/TPointList.h"
#include "interfaces/kernel/TWCString.h"
