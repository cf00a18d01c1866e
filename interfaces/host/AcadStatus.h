#pragma once
// Status codes and enumerations of the drawing database.

namespace Acad {
// Result of database and entity operations. eOk is 0; the other values are
// this host's own. eAlreadyInDb (26) is what createExtensionDictionary
// returns for an object that already has one, and what appending an object
// that already lives in a database returns.
enum ErrorStatus {
  eOk = 0,
  eNotImplementedYet = 1,
  eNotApplicable = 2,
  eInvalidInput = 3,
  eAmbiguousInput = 4,
  eOutOfMemory = 5,
  eBufferTooSmall = 6,
  eInvalidOpenState = 7,
  eNullHandle = 8,
  eUnknownHandle = 9,
  eHandleInUse = 10,
  eNullObjectPointer = 11,
  eNullObjectId = 12,
  eNullEntityPointer = 13,
  eIllegalEntityType = 14,
  eKeyNotFound = 15,
  eDuplicateKey = 16,
  eInvalidIndex = 17,
  eNotInDatabase = 18,
  eNoDatabase = 19,
  eInvalidExtents = 20,
  eNotThatKindOfClass = 21,
  eWrongObjectType = 22,
  eWasErased = 23,
  eWasNotErased = 24,
  ePermanentlyErased = 25,
  eAlreadyInDb = 26,
  eWasOpenedForRead = 27,
  eWasOpenedForWrite = 28,
  eWasOpenedForNotify = 29,
  eNotOpenForRead = 30,
  eNotOpenForWrite = 31,
  eAtMaxReaders = 32,
  eCannotScaleNonUniformly = 33,
  eDegenerateGeometry = 34,
  eInvalidDxfCode = 35,
  eSelfReference = 36,
  eCannotBeErasedByCaller = 37,
  eInvalidKey = 38,
  eNoDocument = 39,
  eLoadFailed = 40,
  eDuplicateRecordName = 41,
  eNonCoplanarGeometry = 42,
  eGeneralModelingFailure = 43,
  eFileNotFound = 44,
  eInvalidAdsName = 45,
  eAmbiguousOutput = 46,
  eInvalidSymbolTableName = 47,
  eNotOpenForNotify = 48,
};
}  // namespace Acad

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
enum Visibility { kVisible = 0, kInvisible = 1 };
// Which operands of intersectWith are extended (lines to infinite lines,
// arcs to full circles).
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };
enum BoolOperType { kBoolUnite = 0, kBoolIntersect = 1, kBoolSubtract = 2 };
// Value types of dynamic-block properties and similar typed values.
enum DwgDataType {
  kDwgNull = 0,
  kDwgReal = 1,
  kDwgInt32 = 2,
  kDwgInt16 = 3,
  kDwgInt8 = 4,
  kDwgText = 5,
  kDwgBChunk = 6,
  kDwgHandle = 7,
  kDwgHardOwnershipId = 8,
  kDwgSoftOwnershipId = 9,
  kDwgHardPointerId = 10,
  kDwgSoftPointerId = 11,
  kDwg3Real = 12,
  kDwgInt64 = 13,
  kDwg2Real = 14,
  kDwgNotRecognized = 19,
};
enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
// Coordinate systems of acedTrans.
enum CoordSystem { kWorld = 0, kUcs = 1, kDisplay = 2, kPaperDisplay = 3 };
}  // namespace AcDb
