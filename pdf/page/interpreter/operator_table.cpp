// The operators of ISO 32000-1, Annex A.

#include <algorithm>
#include <array>
#include <optional>

#include "core/numeric.h"
#include "pdf/page/interpreter/stream_content_parser.h"

struct PDF_ContentOperatorTable {
  using Parser = CPDF_StreamContentParser;
  using Family = PDF_ColorSpaceFamily;
  using Fill = PDF_FillType;
  using Pen = CKV_GraphStateData;
  using Text = CPDF_TextStateData;

  static constexpr auto kFill = CPDF_ColorStateRef::kFill;
  static constexpr auto kStroke = CPDF_ColorStateRef::kStroke;

  struct Entry {
    constexpr Entry(CKV_ByteStringView keyword, void (*handler)(Parser&))
        : code(keyword.GetID()), handler(handler) {}

    uint32_t code;
    void (*handler)(Parser&);
  };

  template <auto kOperation, auto... kArguments>
  static void Call(Parser& p) {
    (p.*kOperation)(kArguments...);
  }

  // Stores the operand in a field of one of the state's records.
  template <auto kRecord, auto kField>
  static void Store(Parser& p) {
    (p.state_.*kRecord).Set(kField, p.Number(0));
  }
  template <auto kField>
  static void StorePenStyle(Parser& p) {
    p.state_.graph_state.Set(kField, SaturatingCast<int32_t>(p.Number(0)));
  }

  static void Ignore(Parser&) {}
  static void BeginCompatibility(Parser& p) { ++p.compatibility_depth_; }
  static void EndCompatibility(Parser& p) {
    if (p.compatibility_depth_ > 0) --p.compatibility_depth_;
  }

  template <Fill kRule>
  static void Clip(Parser& p) {
    p.pending_clip_ = kRule;
  }
  static void ClosePath(Parser& p) { p.path_.Close(); }
  static void CloseFillEvenOddAndStroke(Parser& p) {
    p.path_.CloseWithLine();
    p.PaintPath(Fill::kEvenOdd, /*stroke=*/true);
  }
  static void CurveFromCurrentPoint(Parser& p) { p.AddCurve(p.path_.current_point(), p.Point(3)); }
  static void CurveToEndPoint(Parser& p) { p.AddCurve(p.Point(3), p.Point(1)); }

  static void SetLeading(Parser& p) { p.state_.leading = p.Number(0); }
  static void SetRise(Parser& p) { p.state_.rise = p.Number(0); }
  static void SetTextMatrix(Parser& p) { p.SetTextMatrix(p.operands_.GetMatrix()); }
  static void NextLine(Parser& p) { p.MoveLine({0, -p.state_.leading}); }
  static void MoveLine(Parser& p) { p.MoveLine(p.Point(1)); }
  static void MoveLineAndSetLeading(Parser& p) {
    MoveLine(p);
    p.state_.leading = -p.Number(0);
  }

  static constexpr auto kGraph = &CPDF_GraphicStates::graph_state;
  static constexpr auto kText = &CPDF_GraphicStates::text_state;
  static constexpr auto kGeneral = &CPDF_GraphicStates::general_state;

  // In the order of their codes.
  static constexpr std::array<Entry, 73> Entries() {
    return {{
        {"\"", Call<&Parser::ShowSpacedTextOnNextLine>},
        {"'", Call<&Parser::ShowTextOnNextLine>},
        {"B", Call<&Parser::PaintPath, Fill::kNonZero, true>},
        {"B*", Call<&Parser::PaintPath, Fill::kEvenOdd, true>},
        {"BDC", Call<&Parser::BeginMarkedContentWithProperties>},
        {"BI", Call<&Parser::BeginInlineImage>},
        {"BMC", Call<&Parser::BeginMarkedContent>},
        {"BT", Call<&Parser::BeginText>},
        {"BX", BeginCompatibility},
        {"CS", Call<&Parser::SetColorSpace, kStroke>},
        {"DP", Ignore},
        {"Do", Call<&Parser::DrawXObject>},
        {"EI", Ignore},
        {"EMC", Call<&Parser::EndMarkedContent>},
        {"ET", Call<&Parser::EndText>},
        {"EX", EndCompatibility},
        {"F", Call<&Parser::PaintPath, Fill::kNonZero, false>},
        {"G", Call<&Parser::SetDeviceColor, kStroke, Family::kDeviceGray>},
        {"ID", Ignore},
        {"J", StorePenStyle<&Pen::line_cap>},
        {"K", Call<&Parser::SetDeviceColor, kStroke, Family::kDeviceCmyk>},
        {"M", Store<kGraph, &Pen::miter_limit>},
        {"MP", Ignore},
        {"Q", Call<&Parser::RestoreState>},
        {"RG", Call<&Parser::SetDeviceColor, kStroke, Family::kDeviceRgb>},
        {"S", Call<&Parser::PaintPath, Fill::kNone, true>},
        {"SC", Call<&Parser::SetColor, kStroke>},
        {"SCN", Call<&Parser::SetColorOrPattern, kStroke>},
        {"T*", NextLine},
        {"TD", MoveLineAndSetLeading},
        {"TJ", Call<&Parser::ShowPositionedText>},
        {"TL", SetLeading},
        {"Tc", Store<kText, &Text::char_space>},
        {"Td", MoveLine},
        {"Tf", Call<&Parser::SetFontAndSize>},
        {"Tj", Call<&Parser::ShowText>},
        {"Tm", SetTextMatrix},
        {"Tr", Call<&Parser::SetRenderMode>},
        {"Ts", SetRise},
        {"Tw", Store<kText, &Text::word_space>},
        {"Tz", Call<&Parser::SetHorizontalScale>},
        {"W", Clip<Fill::kNonZero>},
        {"W*", Clip<Fill::kEvenOdd>},
        {"b", Call<&Parser::CloseAndPaintPath, Fill::kNonZero>},
        {"b*", CloseFillEvenOddAndStroke},
        {"c", Call<&Parser::AddFullCurve>},
        {"cm", Call<&Parser::ConcatMatrix>},
        {"cs", Call<&Parser::SetColorSpace, kFill>},
        {"d", Call<&Parser::SetDash>},
        {"d0", Call<&Parser::SetGlyphWidth>},
        {"d1", Call<&Parser::SetGlyphWidthAndBox>},
        {"f", Call<&Parser::PaintPath, Fill::kNonZero, false>},
        {"f*", Call<&Parser::PaintPath, Fill::kEvenOdd, false>},
        {"g", Call<&Parser::SetDeviceColor, kFill, Family::kDeviceGray>},
        {"gs", Call<&Parser::SetExtGState>},
        {"h", ClosePath},
        {"i", Store<kGeneral, &CPDF_GeneralStateData::flatness>},
        {"j", StorePenStyle<&Pen::line_join>},
        {"k", Call<&Parser::SetDeviceColor, kFill, Family::kDeviceCmyk>},
        {"l", Call<&Parser::AddLinePoint, kPathLineTo>},
        {"m", Call<&Parser::AddLinePoint, kPathMoveTo>},
        {"n", Call<&Parser::PaintPath, Fill::kNone, false>},
        {"q", Call<&Parser::SaveState>},
        {"re", Call<&Parser::AddRectangle>},
        {"rg", Call<&Parser::SetDeviceColor, kFill, Family::kDeviceRgb>},
        {"ri", Ignore},
        {"s", Call<&Parser::CloseAndPaintPath, Fill::kNone>},
        {"sc", Call<&Parser::SetColor, kFill>},
        {"scn", Call<&Parser::SetColorOrPattern, kFill>},
        {"sh", Call<&Parser::PaintShading>},
        {"v", CurveFromCurrentPoint},
        {"w", Store<kGraph, &Pen::line_width>},
        {"y", CurveToEndPoint},
    }};
  }
};

namespace {

constexpr auto kOperators = PDF_ContentOperatorTable::Entries();
static_assert(std::ranges::is_sorted(kOperators, {}, &PDF_ContentOperatorTable::Entry::code));

// For each byte, where the operators that begin with it start. Most letters have one or two, which
// is quicker to walk than the whole table is to halve.
constexpr auto kFirstWithByte = [] {
  std::array<uint8_t, 257> first = {};
  for (const auto& entry : kOperators) {
    for (size_t byte = (entry.code >> 24) + 1; byte < first.size(); ++byte) ++first[byte];
  }
  return first;
}();

}  // namespace

// No operator has four bytes, so a longer keyword matches none.
std::optional<uint8_t> CPDF_StreamContentParser::FindOperator(CKV_ByteStringView keyword) {
  if (keyword.IsEmpty() || keyword.size() >= 4) return std::nullopt;
  // Big-endian and padded with zero bytes, as the table holds the codes.
  uint32_t code = uint32_t{keyword[0]} << 24;
  if (keyword.size() > 1) code |= uint32_t{keyword[1]} << 16;
  if (keyword.size() > 2) code |= uint32_t{keyword[2]} << 8;
  for (size_t i = kFirstWithByte[keyword[0]]; i < kFirstWithByte[keyword[0] + 1]; ++i) {
    if (kOperators[i].code == code) return static_cast<uint8_t>(i);
  }
  return std::nullopt;
}

void CPDF_StreamContentParser::OnOperator(CKV_ByteStringView keyword) {
  if (const std::optional<uint8_t> index = FindOperator(keyword)) RunOperator(*index);
}

void CPDF_StreamContentParser::RunOperator(uint8_t index) { kOperators[index].handler(*this); }

namespace {

// How each operator is recorded: the operands that it may read as objects or as strings, bit 0 for
// the newest; and whether it is recorded at all. Inline images are recorded once they are read, and
// some operators do nothing.
struct Recording {
  bool recorded = true;
  uint8_t object_operands = 0;
};

constexpr auto kRecordings = [] {
  std::array<Recording, kOperators.size()> recordings = {};
  for (size_t i = 0; i < kOperators.size(); ++i) {
    const auto is = [&](CKV_ByteStringView keyword) {
      return kOperators[i].code == keyword.GetID();
    };
    Recording& recording = recordings[i];
    for (const char* keyword : {"BI", "DP", "EI", "ID", "MP", "ri"}) {
      if (is(keyword)) recording.recorded = false;
    }
    if (is("BDC")) {
      recording.object_operands = 0b11;
    } else if (is("Tf") || is("d")) {
      recording.object_operands = 0b10;
    } else {
      for (const char* keyword :
           {"\"", "'", "BMC", "CS", "Do", "SCN", "TJ", "Tj", "cs", "gs", "scn", "sh"}) {
        if (is(keyword)) recording.object_operands = 0b1;
      }
    }
  }
  return recordings;
}();

}  // namespace

namespace {

// What each operator costs, read or replayed, besides its bytes and what the objects it makes
// cost: calibrated with a page of the operator repeated 200,000 times, its instructions less
// those of the empty page and forty for each byte, in units of forty instructions. Most operators
// set a value or add a point, about 350 instructions (0 g, 1 1 l, q, Q, 1 0 0 1 0 0 cm); those
// that look up a resource by name or build a record cost more.
constexpr auto kUnits = [] {
  std::array<uint8_t, kOperators.size()> units = {};
  for (size_t i = 0; i < kOperators.size(); ++i) {
    const auto is = [&](CKV_ByteStringView keyword) {
      return kOperators[i].code == keyword.GetID();
    };
    units[i] = 8;
    // A colour of its own record: 1 0 0 rg about 1,300 instructions, a colour of a named space
    // (sc, scn) as much, and a pattern besides what finding it costs.
    for (const char* keyword : {"K", "RG", "SC", "SCN", "k", "rg", "sc", "scn"}) {
      if (is(keyword)) units[i] = 24;
    }
    // A dash array, its elements paid apart (2,500 for [1 2] 0 d); a text shown, its font's
    // glyphs measured and placed (2,800 for (a) Tj, its object's making paid apart).
    if (is("d")) units[i] = 32;
    for (const char* keyword : {"\"", "'", "TJ", "Tj"}) {
      if (is(keyword)) units[i] = 40;
    }
    // An inline image, up to its EI: its dictionary read, its data found, and its image and
    // stream made, 11,800 instructions for q 1 0 0 1 x y cm BI /W 2 /H 2 /BPC 8 /CS /G ID abcd
    // EI Q, its 60 bytes and the other operators among them.
    if (is("BI")) units[i] = 224;
    // Found by name among the resources: an ExtGState applied (1,500), a form or image drawn
    // (2,100, the form's draw paid apart), a font set (2,400), a colour space set (3,000 for a
    // named one), marked content with its properties (4,700 with its EMC).
    if (is("gs") || is("Do")) units[i] = 32;
    if (is("Tf")) units[i] = 56;
    if (is("CS") || is("cs")) units[i] = 64;
    if (is("BDC")) units[i] = 80;
    if (is("BMC") || is("EMC")) units[i] = 16;
  }
  return units;
}();

}  // namespace

uint64_t CPDF_StreamContentParser::UnitsOf(uint8_t index) { return kUnits[index]; }

uint32_t CPDF_StreamContentParser::ObjectOperandsOf(uint8_t index) {
  return kRecordings[index].object_operands;
}

bool CPDF_StreamContentParser::IsRecorded(uint8_t index) { return kRecordings[index].recorded; }
