// AcDbText and AcDbMText.

#include <algorithm>
#include <cmath>

#include "platform/host/Internal.h"

using namespace qob::host;

namespace {
// The direction of a text's baseline from its rotation in the plane of its normal.
AcGeVector3d Direction(const AcGeVector3d& normal, double rotation) {
  // Holds single-line and multi-line text, draws both and carries them through transforms.
  // Orientation is kept as a normal and a rotation; Direction() turns the pair into a baseline
  // vector and MapText() finds a new pair after a transform. For drawing, each class works out the
  // lower left point of its text from the alignment or attachment and passes it to the geometry.
  // AcDbMText first reduces its contents to plain lines, on which its width, height and line
  // positions are based.
  return AcGeMatrix3d::planeToWorld(normal) * AcGeVector3d(std::cos(rotation), std::sin(rotation), 0);
}

// Rotation and scale of a text after a transform: the new baseline
// direction measured in the new normal's plane.
void MapText(const AcGeMatrix3d& m, AcGeVector3d& normal, double& rotation, double& height) {
  AcGeVector3d dir = Direction(normal, rotation);
  // Perpendicular to the baseline in the text plane and of unit length, so its length after the
  // transform is the height scale.
  AcGeVector3d up = normal.crossProduct(dir).normal();
  AcGeVector3d mdir = m * dir, mup = m * up;
  AcGeVector3d n = mdir.crossProduct(mup);
  // A transform that flattens baseline and up direction onto one line leaves no plane to measure
  // in; normal, rotation and height then keep their old values.
  if (n.isZeroLength()) return;
  n.normalize();
  AcGeVector3d mappedNormal = m * normal;
  // A mirroring transform reverses the cross product. Turning it back keeps the normal on the side
  // to which the old one was mapped: mirroring x of an unrotated text with normal (0,0,1) gives
  // (0,0,-1) first, then (0,0,1) with a rotation of pi.
  if (n.dotProduct(mappedNormal) < 0) n = -n;
  AcGeVector3d local = AcGeMatrix3d::worldToPlane(n) * mdir;
  rotation = std::atan2(local.y, local.x);
  // atan2 returns -pi to pi; negative angles are shifted by a full turn, so -pi/2 is stored as
  // 3pi/2.
  if (rotation < 0) rotation += 2 * 3.14159265358979323846;
  // Scaling by 2 turns a height of 2.5 into 5. Only the stretch across the baseline counts.
  height *= mup.length();
  normal = n;
}
}  // namespace

AcRxClass* AcDbText::desc() {
  static AcRxClass cls(L"AcDbText", AcDbEntity::desc(), L"TEXT", L"", [] () -> AcRxObject* { return new AcDbText; });
  return &cls;
}
AcRxClass* AcDbText::isA() const { return desc(); }

AcDbText::AcDbText(const AcGePoint3d& position, const wchar_t* text, AcDbObjectId style, double height, double rotation)
    : m_position(position), m_alignment(position), m_height(height > 0 ? height : 2.5), m_rotation(rotation),
      m_text(text ? text : L""), m_style(style) {}

Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_position = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_alignment = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode mode) {
  assertWriteEnabled();
  m_horizontal = mode;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode mode) {
  assertWriteEnabled();
  m_vertical = mode;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setHeight(double h) {
  // Tested before write access is asserted, so a bad height is answered with eInvalidInput
  // whatever the open mode.
  if (h <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_height = h;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setWidthFactor(double f) {
  if (f <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_widthFactor = f;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setRotation(double a) {
  assertWriteEnabled();
  // In radians and stored as given, without reduction to one turn; the drawing code uses it only
  // through sine and cosine.
  m_rotation = a;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setOblique(double a) {
  assertWriteEnabled();
  m_oblique = a;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  // Direction() and the drawing code build their axes from this vector, so it is kept at unit
  // length.
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setTextString(const wchar_t* text) {
  assertWriteEnabled();
  m_text = text ? text : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId style) {
  assertWriteEnabled();
  m_style = style;
  return Acad::eOk;
}

bool AcDbText::subWorldDraw(AcGiWorldDraw* mode) const {
  AcGeVector3d dir = Direction(m_normal, m_rotation);
  AcGeVector3d up = m_normal.crossProduct(dir).normal();
  AcGeVector2d size = TextBoxSize(m_text.c_str(), m_height, m_widthFactor);
  // The box's lower left corner from the alignment.
  AcGePoint3d origin = m_position;
  // With the default alignment the position is already the lower left corner. Otherwise the
  // alignment point governs and the position is not used for drawing.
  if (!isDefaultAlignment()) {
    // Fractions of the box between its lower left corner and the alignment point. Modes not listed
    // below keep 0, meaning left or bottom.
    double fx = 0, fy = 0;
    switch (m_horizontal) {
      case AcDb::kTextCenter:
      case AcDb::kTextMid:
        fx = 0.5;
        break;
      case AcDb::kTextRight:
        fx = 1.0;
        break;
      default:
        break;
    }
    switch (m_vertical) {
      case AcDb::kTextVertMid:
        fy = 0.5;
        break;
      case AcDb::kTextTop:
        fy = 1.0;
        break;
      default:
        break;
    }
    // This mode centers in both directions and overrides the vertical mode chosen above.
    if (m_horizontal == AcDb::kTextMid) fy = 0.5;
    // For right and top alignment with a box 10 wide and 2.5 high, the origin lies 10 back along
    // the baseline and 2.5 down from the alignment point.
    origin = m_alignment - dir * (size.x * fx) - up * (size.y * fy);
  }
  mode->geometry().text(origin, m_normal, dir, m_height, m_widthFactor, m_oblique, m_text.c_str());
  return true;
}

Acad::ErrorStatus AcDbText::subTransformBy(const AcGeMatrix3d& xform) {
  m_position.transformBy(xform);
  // Both points move together, so the text stays consistent if its alignment mode changes later.
  m_alignment.transformBy(xform);
  MapText(xform, m_normal, m_rotation, m_height);
  return Acad::eOk;
}

// ---- AcDbMText ----------------------------------------------------------------

AcRxClass* AcDbMText::desc() {
  static AcRxClass cls(L"AcDbMText", AcDbEntity::desc(), L"MTEXT", L"", [] () -> AcRxObject* { return new AcDbMText; });
  return &cls;
}
AcRxClass* AcDbMText::isA() const { return desc(); }

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_location = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setContents(const wchar_t* text) {
  assertWriteEnabled();
  m_contents = text ? text : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setTextHeight(double h) {
  if (h <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_height = h;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setWidth(double w) {
  // Zero is a valid width, unlike a text height.
  if (w < 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_width = w;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setRotation(double a) {
  assertWriteEnabled();
  m_rotation = a;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_normal = n.normal();
  return Acad::eOk;
}
AcGeVector3d AcDbMText::direction() const { return Direction(m_normal, m_rotation); }
Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint a) {
  // Drawing derives row and column from this number by arithmetic, so a value outside the range
  // would put the text in the wrong place.
  if (a < kTopLeft || a > kBottomRight) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_attachment = a;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double f) {
  // Both limits are allowed values.
  if (f < 0.25 || f > 4.0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_lineSpacing = f;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId style) {
  assertWriteEnabled();
  m_style = style;
  return Acad::eOk;
}

AcString AcDbMText::text() const {
  // Plain text: "\P" is a line break; other "\X...;" codes and braces go.
  std::wstring out;
  const std::wstring& s = m_contents;
  for (std::size_t i = 0; i < s.size(); ++i) {
    wchar_t c = s[i];
    if (c == L'{' || c == L'}') continue;
    // A backslash at the very end has no code after it and is kept as an ordinary character.
    if (c != L'\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    wchar_t code = s[++i];
    if (code == L'P' || code == L'n') {
      out += L'\n';
    } else if (code == L'\\' || code == L'{' || code == L'}') {
      // An escaped backslash or brace stands for the character itself, whereas a bare brace was
      // dropped above.
      out += code;
    } else if (code == L'~') {
      out += L' ';
    } else if (std::wstring(L"LlOoKk").find(code) != std::wstring::npos) {
      // on/off switches without argument
    } else {
      // Other codes carry an argument that ends at a semicolon, and all of it is skipped. In
      // "\H2.5;Big\PSmall" this removes "\H2.5;" and leaves "Big" and "Small" on two lines.
      // Without a semicolon the rest of the contents is dropped.
      std::size_t end = s.find(L';', i);
      if (end == std::wstring::npos) break;
      i = end;
    }
  }
  return AcString(out);
}

namespace {
std::vector<std::wstring> Lines(const std::wstring& text) {
  // Starts with one line, so even empty text yields one empty line and the n - 1 in actualHeight()
  // cannot wrap around. A trailing break adds an empty last line.
  std::vector<std::wstring> lines(1);
  for (wchar_t c : text) {
    if (c == L'\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}
}  // namespace

double AcDbMText::actualWidth() const {
  double w = 0;
  // The widest line decides. Lines come from explicit breaks only, so the stored width has no
  // influence.
  for (const auto& line : Lines(text().str())) w = std::max(w, TextBoxSize(line.c_str(), m_height).x);
  return w;
}

double AcDbMText::actualHeight() const {
  std::size_t n = Lines(text().str()).size();
  // One text height for the first line plus one step of 5/3 of the height for each further line.
  // Three lines of height 3 at spacing factor 1 give 3 + 2 * 5 = 13.
  return m_height + (n - 1) * m_height * 5.0 / 3.0 * m_lineSpacing;
}

bool AcDbMText::subWorldDraw(AcGiWorldDraw* mode) const {
  std::vector<std::wstring> lines = Lines(text().str());
  AcGeVector3d dir = direction();
  AcGeVector3d up = m_normal.crossProduct(dir).normal();
  double w = actualWidth(), h = actualHeight();
  // Attachments are numbered row by row from 1 at the top left. The middle center, 5, gives column
  // 1 and row 1; the bottom right, 9, gives 2 and 2.
  int col = (m_attachment - 1) % 3, row = (m_attachment - 1) / 3;
  // Top left corner of the whole text.
  AcGePoint3d topLeft = m_location - dir * (w * col / 2.0) + up * (h * row / 2.0);
  double step = m_height * 5.0 / 3.0 * m_lineSpacing;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Nothing is drawn for an empty line, but its index still counts, so the following lines keep
    // their distance.
    if (lines[i].empty()) continue;
    double lineWidth = TextBoxSize(lines[i].c_str(), m_height).x;
    // Baselines lie one text height below the top of their line. The last part aligns shorter
    // lines: in a text 10 wide, a line of 6 moves by 2 when centered and by 4 when right aligned.
    AcGePoint3d base = topLeft - up * (m_height + i * step) + dir * ((w - lineWidth) * col / 2.0);
    mode->geometry().text(base, m_normal, dir, m_height, 1.0, 0.0, lines[i].c_str());
  }
  return true;
}

Acad::ErrorStatus AcDbMText::subTransformBy(const AcGeMatrix3d& xform) {
  m_location.transformBy(xform);
  // The old height has to be saved before MapText() overwrites it.
  double scale = m_height;
  MapText(xform, m_normal, m_rotation, m_height);
  // The width follows the height's scale: if the height goes from 2.5 to 5, a width of 40 becomes
  // 80. The test avoids a division by zero.
  if (scale > 0) m_width *= m_height / scale;
  return Acad::eOk;
}
