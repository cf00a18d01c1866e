// Result-buffer chains, dictionary entries, texts and arcs under transforms.

#include <array>
#include <cmath>
#include <numbers>

#include "tests/platform/host/HostFixture.h"

namespace {

// Checks the values that pass between host and modules, and the entities that compute their own
// shape. Result-buffer chains are built, turned into values and back, and compared; they need no
// session, so that test is a plain TEST. The others run on a fresh session: one follows two
// records through a dictionary as they are replaced and removed, and the rest transform texts,
// arcs and circles held on the stack and compare their measures with hand-worked numbers.
constexpr double kPi = std::numbers::pi;

TEST(ResultBufferTest, BuildListTypesValuesByCode) {
  ads_name ename = {42, 0};
  std::array<double, 3> p{1, 2, 3};
  // The arguments are variadic, so the compiler cannot check them: each code decides how its value
  // is read. Code 40 needs a double and 160 a 64-bit integer, hence the cast; a plain int there
  // would be read wrongly.
  resbuf* chain = acutBuildList(RTDXF0, L"LINE", 8, L"0", 10, p.data(), RTPOINT, p.data(), 40, 2.5, 62, 3, 90, 70000, 160,
                                static_cast<std::int64_t>(1) << 40, -1, ename, RTNONE);
  ASSERT_NE(chain, nullptr);
  auto values = qob::host::ToValues(chain);
  ASSERT_EQ(values.size(), 9u);
  EXPECT_EQ(values[0].text, L"LINE");
  EXPECT_EQ(values[2].point[2], 3);
  EXPECT_EQ(values[3].point[2], 0);  // a 2D point
  EXPECT_EQ(values[4].real, 2.5);
  EXPECT_EQ(values[5].integer, 3);
  // 70000 does not fit in 16 bits, so this shows that code 90 is read as a long, unlike 62.
  EXPECT_EQ(values[6].integer, 70000);
  EXPECT_EQ(values[7].integer, static_cast<std::int64_t>(1) << 40);
  EXPECT_EQ(values[8].name[0], 42);
  resbuf* copy = qob::host::ToChain(values);
  EXPECT_TRUE(qob::host::ChainsEqual(chain, copy));
  // The second entry is the layer name "0"; one character is overwritten in place, so the buffer's
  // length still fits.
  copy->rbnext->resval.rstring[0] = L'X';  // a deep copy: strings are its own
  EXPECT_FALSE(qob::host::ChainsEqual(chain, copy));
  acutRelRb(copy);
  acutRelRb(chain);

  EXPECT_EQ(acutBuildList(99999, 1, RTNONE), nullptr);  // an unknown code
  EXPECT_EQ(acutBuildList(RTNONE), nullptr);
  // This is why entity types are passed as RTDXF0 and not as plain 0.
  resbuf* ended = acutBuildList(RTSHORT, 1, 0);  // 0 ends a list too
  ASSERT_NE(ended, nullptr);
  EXPECT_EQ(ended->rbnext, nullptr);
  acutRelRb(ended);
}

class ValuesTest : public HostTest {};

TEST_F(ValuesTest, DictionaryReplacesAndRemovesEntries) {
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db()->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* first = new AcDbXrecord;
  AcDbObjectId firstId, secondId;
  ASSERT_EQ(nod->setAt(L"Key", first, firstId), Acad::eOk);
  first->close();
  auto* second = new AcDbXrecord;
  // Keys compare without case, so "KEY" replaces "Key" instead of adding a second entry, and the
  // stored name takes the new spelling.
  ASSERT_EQ(nod->setAt(L"KEY", second, secondId), Acad::eOk);
  second->close();
  EXPECT_TRUE(firstId.isErased());  // the replaced entry goes
  AcDbObjectId found;
  ASSERT_EQ(nod->getAt(L"key", found), Acad::eOk);
  EXPECT_EQ(found, secondId);
  EXPECT_EQ(nod->numEntries(), 1u);
  AcString name;
  ASSERT_EQ(nod->nameAt(secondId, name), Acad::eOk);
  EXPECT_EQ(name, AcString(L"KEY"));
  // This record lives on the stack, so a dictionary that took ownership would later free memory it
  // must not. The null database shows it was never added.
  AcDbXrecord refused;  // a refused object stays the caller's
  EXPECT_EQ(nod->setAt(L"", &refused, found), Acad::eInvalidKey);
  EXPECT_EQ(refused.database(), nullptr);
  AcDbObjectId removed;
  ASSERT_EQ(nod->remove(L"Key", removed), Acad::eOk);
  EXPECT_EQ(removed, secondId);
  EXPECT_EQ(nod->remove(L"Key"), Acad::eKeyNotFound);
  nod->close();
  AcDbObject* orphan = nullptr;
  // remove only detaches the record: it is not erased and still opens, but has no owner.
  ASSERT_EQ(acdbOpenAcDbObject(orphan, removed, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(orphan->ownerId().isNull());
  orphan->close();
}

TEST_F(ValuesTest, TextsAreMeasuredByTheirBoxes) {
  AcDbText text(AcGePoint3d(10, 20, 0), L"AB", AcDbObjectId::kNull, 5);
  AcDbExtents ext;
  ASSERT_EQ(text.getGeomExtents(ext), Acad::eOk);
  EXPECT_NEAR(ext.minPoint().x, 10, 1e-9);
  EXPECT_NEAR(ext.maxPoint().x, 16, 1e-9);  // two narrow characters of 0.6 * 5
  EXPECT_NEAR(ext.maxPoint().y, 25, 1e-9);
  // The text turns about its insertion point (10,20): its width of 6 now runs up to y = 26 and its
  // height of 5 runs left to x = 5.
  text.setRotation(kPi / 2);
  text.getGeomExtents(ext);
  EXPECT_NEAR(ext.minPoint().x, 5, 1e-9);
  EXPECT_NEAR(ext.maxPoint().y, 26, 1e-9);

  // Chinese characters are as wide as the text is high.
  EXPECT_NEAR(qob::host::TextBoxSize(L"房间", 3.5).x, 7.0, 1e-12);

  AcDbMText note;
  // The braces and the font switch are formatting and vanish from the plain text; \P becomes a
  // line break.
  note.setContents(L"{\\fSimSun;AB}\\PABCD");
  note.setTextHeight(3);
  note.setLocation(AcGePoint3d(0, 0, 0));
  note.setAttachment(AcDbMText::kTopLeft);
  EXPECT_EQ(note.text(), AcString(L"AB\nABCD"));
  ASSERT_EQ(note.getGeomExtents(ext), Acad::eOk);
  EXPECT_NEAR(ext.maxPoint().y, 0, 1e-9);
  // The top-left corner is at y = 0 and the text grows downwards: one line step of 5 plus the last
  // line's height of 3.
  EXPECT_NEAR(ext.minPoint().y, -(3 + 5), 1e-9);  // two lines 5 apart
  EXPECT_NEAR(ext.maxPoint().x, 4 * 0.6 * 3, 1e-9);
  note.transformBy(AcGeMatrix3d::scaling(2.0));
  EXPECT_NEAR(note.textHeight(), 6, 1e-12);
}

TEST_F(ValuesTest, ArcsKeepTheirShapeUnderRotationAndMirror) {
  AcDbArc arc(AcGePoint3d(0, 0, 0), 10, 0, kPi / 2);  // the quarter from (10,0) to (0,10)
  // Mirroring X sends (10,0) to (-10,0) and leaves (0,10) in place, which reverses the sweep. The
  // arc swaps its start and end to stay counter-clockwise, so the normal remains +Z.
  ASSERT_EQ(arc.transformBy(AcGeMatrix3d::scaling(AcGeScale3d(-1, 1, 1))), Acad::eOk);
  AcGePoint3d s, e;
  arc.getStartPoint(s);
  arc.getEndPoint(e);
  // Mirrored: the quarter from (0,10) to (-10,0), still counter-clockwise.
  EXPECT_NEAR(s.x, 0, 1e-9);
  EXPECT_NEAR(s.y, 10, 1e-9);
  EXPECT_NEAR(e.x, -10, 1e-9);
  EXPECT_NEAR(e.y, 0, 1e-9);
  EXPECT_TRUE(arc.normal().isEqualTo(AcGeVector3d::kZAxis));
  // Stretching one axis would make an ellipse, which an arc cannot hold, so the transform is
  // refused.
  EXPECT_EQ(arc.transformBy(AcGeMatrix3d::scaling(AcGeScale3d(2, 1, 1))), Acad::eCannotScaleNonUniformly);
  AcDbCircle circle(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 2);
  // The right-hand factor acts first: the centre (1,1) scales to (3,3), then the half turn takes
  // it to (-3,-3); the radius grows from 2 to 6.
  ASSERT_EQ(circle.transformBy(AcGeMatrix3d::rotation(kPi, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(3.0)), Acad::eOk);
  EXPECT_NEAR(circle.radius(), 6, 1e-12);
  EXPECT_NEAR(circle.center().x, -3, 1e-12);
}

}  // namespace
