#pragma once
// The module's architectural analysis functions (namespace QobChkFuncExport).
// Each topic has its own header; this one brings them all in.
#include "check/TextFunctions.h"
#include "check/ExtensionRecord.h"
#include "check/geometry/ExPolyByTwoCorner.h"
#include "check/geometry/OffsetPolyline.h"
#include "check/OpeningGeometry.h"
#include "check/EntitySelection.h"
#include "check/geometry/EntityRelation.h"
#include "check/MinRoute.h"
