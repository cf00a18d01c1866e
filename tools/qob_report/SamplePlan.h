#pragma once
// The bundled sample floor plan: one corridor with rooms on both sides,
// a door from each room into the corridor and an exit at the corridor's end.

#include <string>
#include <vector>

#include "interfaces/host/AcDbObjectId.h"
#include "interfaces/kernel/TGGePoly2D.h"

class AcApDocument;

namespace qob::report {

struct SampleRoom {
  std::wstring name;
  AcDbObjectId id;
  TGGePoly2D outline{1};
};

struct SampleDoor {
  AcDbObjectId id;
  int room = -1;  // index into rooms; -1 for the exit
};

struct SamplePlan {
  AcApDocument* document = nullptr;
  std::vector<SampleRoom> rooms;  // the corridor is the last room
  std::vector<SampleDoor> doors;  // the exit is the last door
  AcDbObjectId floorFrame;
  std::wstring floorText;
};

// Opens a new drawing holding the sample plan, in millimetres.
SamplePlan OpenSamplePlan();

}  // namespace qob::report
