/*
 * Reads and writes a result-buffer chain as an Xrecord in an object's extension dictionary. Both
 * directions open the object only to get the dictionary's id, close it, and then work on the
 * dictionary. Reading uses the fixed module key, so a record written under another key is not
 * found by it.
 */
#include "check/ExtensionRecord.h"

#include "interfaces/host/AcDbDictionary.h"
#include "interfaces/host/AcDbObject.h"

namespace QobChkFuncExport {

bool GetXRecord(const AcDbObjectId& id, resbuf** chain) {
  if (!chain) return false;
  if (*chain) acutRelRb(*chain);
  *chain = nullptr;

  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectId dictionaryId = object->extensionDictionary();
  object->close();
  if (dictionaryId.isNull()) return false;

  AcDbDictionary* dictionary = nullptr;
  if (acdbOpenObject(dictionary, dictionaryId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObject* entry = nullptr;
  // getAt opens the entry separately, so it stays usable after the dictionary is closed and needs
  // its own close below.
  Acad::ErrorStatus found = dictionary->getAt(kModuleRecordKey, entry, AcDb::kForRead);
  dictionary->close();
  if (found != Acad::eOk || !entry) return false;

  bool copied = false;
  if (AcDbXrecord* record = AcDbXrecord::cast(entry)) {
    copied = record->rbChain(chain, nullptr) == Acad::eOk;
    // A failed read may leave a partial chain, which is released here so that the caller gets
    // null.
    if (!copied && *chain) {
      acutRelRb(*chain);
      *chain = nullptr;
    }
  }
  entry->close();
  return copied;
}

bool SetXRecord(const AcDbObjectId& id, resbuf* chain, AcString key) {
  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, id, AcDb::kForWrite) != Acad::eOk) {
    acutRelRb(chain);
    return false;
  }
  // An object that has a dictionary already reports 26 (eAlreadyInDb) and is
  // written to through that dictionary.
  Acad::ErrorStatus created = object->createExtensionDictionary();
  if (created != Acad::eOk && static_cast<int>(created) != 26) {
    object->close();
    acutRelRb(chain);
    return false;
  }
  AcDbObjectId dictionaryId = object->extensionDictionary();
  object->close();
  if (dictionaryId.isNull()) {
    acutRelRb(chain);
    return false;
  }

  // Until setAt succeeds the record belongs to this function, so both failure paths before that
  // delete it.
  auto* record = new AcDbXrecord();
  AcDbDictionary* dictionary = nullptr;
  if (acdbOpenObject(dictionary, dictionaryId, AcDb::kForWrite) != Acad::eOk) {
    delete record;
    acutRelRb(chain);
    return false;
  }
  AcDbObjectId recordId;
  Acad::ErrorStatus stored = dictionary->setAt(key, record, recordId);
  dictionary->close();
  if (stored != Acad::eOk) {
    delete record;
    acutRelRb(chain);
    return false;
  }
  // The dictionary owns the record now; it is open for write until closed.
  bool filled = chain && record->setFromRbChain(*chain, nullptr) == Acad::eOk;
  record->close();
  acutRelRb(chain);
  return filled;
}

}  // namespace QobChkFuncExport
