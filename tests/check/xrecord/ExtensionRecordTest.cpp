#include <gtest/gtest.h>

#include "check/QobChkFuncExport.h"
#include "interfaces/host/AcDbCurve.h"
#include "interfaces/host/AcDbDictionary.h"
#include "interfaces/host/AcDbObject.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/host/ResultBuffer.h"

using QobChkFuncExport::GetXRecord;
using QobChkFuncExport::SetXRecord;

namespace {

class ExtensionRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    qob::host::ResetSession();
    line = qob::host::AddToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    ASSERT_TRUE(line.isValid());
  }

  // The entries of the object's extension dictionary, by key.
  std::vector<std::wstring> DictionaryKeys(AcDbObjectId id) {
    std::vector<std::wstring> keys;
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) return keys;
    AcDbObjectId dictionaryId = object->extensionDictionary();
    object->close();
    AcDbDictionary* dictionary = nullptr;
    if (acdbOpenObject(dictionary, dictionaryId, AcDb::kForRead) != Acad::eOk) return keys;
    for (auto& [key, entry] : dictionary->entries()) keys.push_back(key);
    dictionary->close();
    return keys;
  }

  AcDbObjectId line;
};

resbuf* SourceTag(std::int64_t value) { return acutBuildList(160, value, 0); }

}  // namespace

TEST_F(ExtensionRecord, RoundTripUnderTheModuleKey) {
  ASSERT_TRUE(SetXRecord(line, SourceTag(0x1234567890LL), L"Pellmor_ObjectARX"));
  resbuf* chain = nullptr;
  ASSERT_TRUE(GetXRecord(line, &chain));
  resbuf* expected = SourceTag(0x1234567890LL);
  EXPECT_TRUE(qob::host::ChainsEqual(chain, expected));
  acutRelRb(expected);
  acutRelRb(chain);
}

TEST_F(ExtensionRecord, ObjectWithoutDictionaryGivesFalseAndReleasesTheOldChain) {
  resbuf* chain = acutBuildList(1, L"held before", 0);
  EXPECT_FALSE(GetXRecord(line, &chain));
  EXPECT_EQ(chain, nullptr);  // the old chain was released (LeakSanitizer checks it)
}

TEST_F(ExtensionRecord, ExistingDictionaryIsWrittenThrough) {
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(object->createExtensionDictionary(), Acad::eOk);
  AcDbObjectId dictionaryBefore = object->extensionDictionary();
  object->close();

  ASSERT_TRUE(SetXRecord(line, SourceTag(7), L"Pellmor_ObjectARX"));
  ASSERT_EQ(acdbOpenAcDbObject(object, line, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(object->extensionDictionary(), dictionaryBefore);
  object->close();
  EXPECT_EQ(DictionaryKeys(line), std::vector<std::wstring>{L"Pellmor_ObjectARX"});
}

TEST_F(ExtensionRecord, RecordUnderAnotherKeyIsNotTheModulesRecord) {
  ASSERT_TRUE(SetXRecord(line, SourceTag(7), L"OTHER"));
  resbuf* chain = nullptr;
  EXPECT_FALSE(GetXRecord(line, &chain));
  EXPECT_EQ(chain, nullptr);
}

TEST_F(ExtensionRecord, FailuresReleaseTheChainAndReportFalse) {
  // An object that is open for write elsewhere cannot be written.
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, line, AcDb::kForWrite), Acad::eOk);
  EXPECT_FALSE(SetXRecord(line, SourceTag(1), L"Pellmor_ObjectARX"));
  object->close();
  // The null identifier and an erased object.
  EXPECT_FALSE(SetXRecord(AcDbObjectId(), SourceTag(1), L"Pellmor_ObjectARX"));
  ASSERT_EQ(acdbOpenAcDbObject(object, line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(object->erase(), Acad::eOk);
  object->close();
  EXPECT_FALSE(SetXRecord(line, SourceTag(1), L"Pellmor_ObjectARX"));
  resbuf* chain = nullptr;
  EXPECT_FALSE(GetXRecord(line, &chain));
  EXPECT_FALSE(GetXRecord(AcDbObjectId(), &chain));
}

TEST_F(ExtensionRecord, AnEntryOfAnotherClassIsNotARecord) {
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(object->createExtensionDictionary(), Acad::eOk);
  AcDbObjectId dictionaryId = object->extensionDictionary();
  object->close();
  AcDbDictionary* dictionary = nullptr;
  ASSERT_EQ(acdbOpenObject(dictionary, dictionaryId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId nestedId;
  auto* nested = new AcDbDictionary();
  ASSERT_EQ(dictionary->setAt(L"Pellmor_ObjectARX", nested, nestedId), Acad::eOk);
  dictionary->close();
  nested->close();  // stored objects stay open for write until closed

  resbuf* chain = acutBuildList(1, L"held before", 0);
  EXPECT_FALSE(GetXRecord(line, &chain));
  EXPECT_EQ(chain, nullptr);
  // The entry was found, looked at and closed again.
  AcDbObject* entry = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(entry, nestedId, AcDb::kForWrite), Acad::eOk);
  entry->close();
}

TEST_F(ExtensionRecord, WriteFailuresAfterTheDictionaryStoreNothing) {
  // The object gets its dictionary; then the dictionary cannot be opened for
  // write, or refuses the key. Each time the new record is deleted and the
  // chain released (LeakSanitizer checks both) and nothing is stored.
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(object->createExtensionDictionary(), Acad::eOk);
  const AcDbObjectId dictionaryId = object->extensionDictionary();
  object->close();

  AcDbDictionary* busy = nullptr;
  ASSERT_EQ(acdbOpenObject(busy, dictionaryId, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(SetXRecord(line, SourceTag(1), L"Pellmor_ObjectARX"));
  busy->close();
  EXPECT_TRUE(DictionaryKeys(line).empty());

  EXPECT_FALSE(SetXRecord(line, SourceTag(2), L""));
  EXPECT_TRUE(DictionaryKeys(line).empty());

  // Whatever happened, the object and its dictionary are closed again.
  ASSERT_EQ(acdbOpenAcDbObject(object, line, AcDb::kForWrite), Acad::eOk);
  object->close();
  ASSERT_EQ(acdbOpenAcDbObject(object, dictionaryId, AcDb::kForWrite), Acad::eOk);
  object->close();
}

TEST_F(ExtensionRecord, ChainTheRecordRefusesReportsFalse) {
  // Group code 0 (an entity type) has no place in an Xrecord; the chain is
  // released all the same (LeakSanitizer checks it).
  EXPECT_FALSE(SetXRecord(line, acutBuildList(RTDXF0, L"LINE", 0), L"Pellmor_ObjectARX"));
}
