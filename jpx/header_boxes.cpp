/*
 * Parses the bodies of the boxes that give colour, palette, channel mapping, resolution and reader
 * requirements. Each function takes its fields from the reader strictly in file order. A failure
 * is kept in the reader instead of being returned, so the code tests it before looping on or using
 * what was read. Several fields are read inside braced initialisers, which evaluate from left to
 * right; ordinary function arguments would not guarantee that order.
 */
#include "jpx/header_boxes.h"

#include <bit>
#include <span>

namespace {

using jpx::Box;
using jpx::ColourSpec;
using jpx::FieldReader;

// The method bytes that are understood. Both ICC methods are read alike, and any other value ends
// in the grey fallback of JpxLib_ReadColr.
enum ColourMethod : uint8_t { kEnumerated = 1, kRestrictedIcc = 2, kAnyIcc = 3 };
constexpr uint32_t kColourFieldsSize = 3;  // METH, PREC and APPROX

// T.800 Table I.10 and T.801 Table M.25.
JpxLib_ColorSpace EnumeratedSpace(uint32_t code) {
  switch (code) {
    case 12: return JpxLib_ColorSpace::kCmyk;
    case 14: return JpxLib_ColorSpace::kLab;
    case 16: return JpxLib_ColorSpace::kSrgb;
    case 17: return JpxLib_ColorSpace::kGrey;
    case 18: return JpxLib_ColorSpace::kSycc;
    default: return JpxLib_ColorSpace::kNone;
  }
}

jpx::LabParameters ReadLabParameters(FieldReader& in, const Box& box, int components) {
  // The eight words are the colour space code, which the caller has already read, and seven
  // parameters, so such a body has 3 + 32 = 35 bytes.
  constexpr uint32_t kBodyWithParameters = kColourFieldsSize + 8 * 4;
  if (box.body_length() == kBodyWithParameters)
    return {in.U32(), in.U32(), in.U32(), in.U32(), in.U32(), in.U32(), in.U32(), false};
  // Without parameters the defaults stand, and at least three components are required.
  in.Require(components >= 3, kJpxInconsistent);
  return {};
}

void ReadProfile(FieldReader& in, const Box& box, jpx::Array<uint8_t>& profile) {
  if (!in.Require(box.body_length() >= kColourFieldsSize, kJpxBadColorSpace)) return;
  const uint32_t size = box.body_length() - kColourFieldsSize;
  // The size counts twice because JpxLib_SelectColourSpec makes a second array of the same length
  // for the caller.
  if (!in.Require(2 * uint64_t{size} <= kJpxMaxBlockSize, kJpxOutOfMemory)) return;
  in.Check(jpx::AppendFromStream(in.stream(), in.position(), size, profile));
  // A profile that came out shorter than the box promised is an error.
  in.Require(profile.size() == size, kJpxUnreadable);
}

int32_t JpxLib_SelectColourSpec(JpxLib_Allocator& allocator, ColourSpec spec, ColourSpec& chosen) {
  // The spec is moved before its profile is parsed, so `chosen` is replaced even when the ICC
  // header turns out to be bad; the error then reports it.
  chosen = std::move(spec);
  if (chosen.space != JpxLib_ColorSpace::kIcc) return kJpxOk;
  if (const int32_t error = JpxLib_ParseIccHeader(chosen.profile, chosen.icc)) return error;
  return chosen.callers_profile.Resize(allocator, chosen.profile.size());
}

}  // namespace

void JpxLib_ReadColr(FieldReader& in, const Box& box, int components, ColourSpec& chosen) {
  constexpr uint8_t kPoorApproximation = 4;
  const uint8_t method = in.U8();
  ColourSpec spec;
  // The byte is signed: 0xFF means a precedence of -1.
  spec.precedence = static_cast<int8_t>(in.U8());
  spec.approximation = in.U8();
  if (method == kEnumerated) {
    spec.space = EnumeratedSpace(in.U32());
    if (spec.space == JpxLib_ColorSpace::kLab) spec.lab = ReadLabParameters(in, box, components);
  } else if (method == kRestrictedIcc || method == kAnyIcc) {
    spec.space = JpxLib_ColorSpace::kIcc;
    ReadProfile(in, box, spec.profile);
  }
  if (spec.space == JpxLib_ColorSpace::kNone) {
    // What is not understood is shown as grey, unless the file offers anything else.
    spec.space = JpxLib_ColorSpace::kGrey;
    // This is the lowest value a byte can hold, yet still above the initial -1000, so the fallback
    // wins only while nothing else has been chosen.
    spec.precedence = INT8_MIN;
    spec.approximation = kPoorApproximation;
  }
  // The strict comparison keeps the earlier of two boxes with equal precedence, and the error test
  // keeps a partly read one out.
  if (!in.error() && spec.precedence > chosen.precedence)
    in.Check(JpxLib_SelectColourSpec(in.allocator(), std::move(spec), chosen));
}

void JpxLib_ReadPclr(FieldReader& in, jpx::PaletteTable& palette) {
  constexpr int kMaxDepth = 32;
  palette.entries = in.U16();
  const size_t columns = in.U8();
  if (!in.Require(palette.entries > 0 && columns > 0, kJpxBadMapping)) return;
  in.Check(palette.precisions.Resize(in.allocator(), columns));
  // The bound is the array's real size, not `columns`, because a failed Resize does not stop the
  // function before this loop.
  for (size_t column = 0; column < palette.precisions.size(); ++column) {
    palette.precisions[column] = in.U8();
    // The depth field can express up to 128 bits, but values are stored in 32.
    in.Require(palette.Depth(column) <= kMaxDepth, kJpxUnsupportedFeature);
  }
  if (in.error()) return;
  in.Check(palette.values.Resize(in.allocator(), columns * palette.entries));
  for (size_t entry = 0; entry < palette.entries && !in.error(); ++entry) {
    for (size_t column = 0; column < columns; ++column) {
      // The file goes entry by entry and the table column by column: with 256 entries, entry 5 of
      // column 2 lands at 517. A depth of 12 bits takes 2 bytes.
      palette.values[column * palette.entries + entry] =
          static_cast<int32_t>(in.UInt(CeilDiv(palette.Depth(column), 8)));
    }
  }
}

void JpxLib_ReadCmap(FieldReader& in, const Box& box,
                     jpx::Array<JpxLib_ComponentMapping>& mapping) {
  constexpr uint32_t kMaxEntries = 268435454;
  constexpr uint8_t kPaletteMapping = 1;
  // An entry takes 4 bytes, so a body of 12 holds 3; leftover bytes are ignored.
  const uint32_t count = box.body_length() / 4;
  in.Require(count <= kMaxEntries, kJpxBadMapping);
  while (mapping.size() < count && !in.error()) {
    const JpxLib_ComponentMapping entry = {in.U16(), in.U8() == kPaletteMapping, in.U8()};
    in.Check(mapping.Append(in.allocator(), entry));
    // An entry with a component number of `count` or more is still appended, but reading ends
    // there.
    if (entry.component >= count) break;
  }
}

void JpxLib_ReadCdef(FieldReader& in, jpx::Array<JpxLib_ChannelDefinition>& definitions) {
  for (int left = in.U16(); left > 0 && !in.error(); --left)
    in.Check(definitions.Append(in.allocator(), {in.U16(), {in.U16(), in.U16()}}));
}

void JpxLib_ReadRes(FieldReader& in, const Box& box, JpxLib_ImageInfo& info) {
  constexpr uint32_t kSubBoxLength = 18;
  // A sub-box has 8 bytes of header and 10 of fields, and is read only if it fits whole.
  while (in.position() + kSubBoxLength <= box.end() && !in.error()) {
    const uint32_t length = in.U32();
    const uint32_t type = in.U32();
    const bool capture = type == FourCC("resc");
    in.Require(length == kSubBoxLength && (capture || type == FourCC("resd")),
               kJpxBadResolutionBox);
    JpxLib_ResolutionRecord& record = capture ? info.capture_resolution : info.display_resolution;
    record.vertical = {in.U16(), in.U16()};
    record.horizontal = {in.U16(), in.U16()};
    // Both exponents come after the two ratios in the box, so they cannot be read together with
    // them.
    record.vertical.exponent = static_cast<int8_t>(in.U8());
    record.horizontal.exponent = static_cast<int8_t>(in.U8());
  }
}

void JpxLib_ReadRreq(FieldReader& in, const Box& box, JpxLib_ReaderRequirements& requirements) {
  using Mask = JpxLib_ReaderRequirements::Mask;
  requirements = {};
  const uint8_t size = requirements.mask_length = in.Read<uint8_t>(kJpxShortField);
  // This admits mask lengths of 1, 2, 4 and 8 bytes; 0 has no bit set and fails.
  if (!in.Require(std::has_single_bit(size) && size <= sizeof(Mask), kJpxBadValue)) return;
  // A short mask fills the first bytes, and the rest stay 0 from the initialisation.
  const auto read_mask = [&](Mask& mask) { in.Bytes(std::span(mask).first(size), kJpxShortField); };
  read_mask(requirements.fully_understand);
  read_mask(requirements.decode_completely);
  in.Check(requirements.standard_features.Resize(in.allocator(), in.U16()));
  for (auto& feature : requirements.standard_features) {
    feature.number = in.U16();
    read_mask(feature.mask);
  }
  in.Check(requirements.vendor_features.Resize(in.allocator(), in.U16()));
  for (auto& feature : requirements.vendor_features) {
    in.Bytes(feature.uuid, kJpxShortField);
    read_mask(feature.mask);
  }
  // The body must be used up exactly. With 1-byte masks, three standard features and no vendor
  // features it has 1 + 2 + 2 + 9 + 2 = 16 bytes.
  in.Require(in.position() == box.end(), kJpxBadBox);
}
