/*
 * Holds a database's private state: the objects it owns, the next handle, the ids of its standard
 * objects and its extents.
 */
#pragma once
// The inside of AcDbDatabase.

#include <algorithm>
#include <vector>

#include "interfaces/host/AcDbDatabase.h"

struct AcDbDatabase::Impl {
  std::vector<AcDbObject*> objects;  // owned, in handle order
  std::uint64_t handseed = 1;
  bool destroying = false;
  AcDbObjectId blockTable, layerTable, linetypeTable, namedObjects;
  AcDbObjectId modelSpace, paperSpace, currentSpace;
  AcDbObjectId layerZero, byLayer, byBlock, continuous;
  AcDbObjectId clayer, celtype;
  AcGePoint3d extmin{1e20, 1e20, 1e20};
  AcGePoint3d extmax{-1e20, -1e20, -1e20};

  // Handles count up from 1 and are not reused, which keeps the appended objects in handle order.
  AcDbHandle nextHandle() { return AcDbHandle(handseed++); }
  void add(AcDbObject* obj) { objects.push_back(obj); }
  void forget(AcDbObject* obj) {
    if (destroying) return;
    auto it = std::find(objects.begin(), objects.end(), obj);
    if (it != objects.end()) objects.erase(it);
  }
};
