#pragma once
// Everything of the COM layer (qob_com) for a client.

#include "interfaces/com/ComApi.h"
#include "interfaces/com/ComSupport.h"
#include "interfaces/com/ComTypes.h"
#include "interfaces/com/OleAuto.h"
