/*
 * Builds tiny JP2 files in memory, box by box, and checks what the decoder reports about them:
 * colour space, profile, channel order, palette, resolution, metadata, and the result of opening
 * files with bad boxes. File wraps an encoded Tiny picture with the boxes under test, JpxFile
 * opens the bytes, and the tests then query the handle or compare decoded planes with MakePicture.
 * Some cases patch a good file at fixed byte offsets, so they depend on the exact layout of the
 * boxes at its start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "jpx/handle.h"
#include "tests/jpx/decoding.h"

namespace jpx_test {
namespace {

using testing::ElementsAre;

// Enumerated colour space numbers as a colr box stores them. The last is one the decoder does not
// use: on its own it gives the same answer as a file without any colour box.
constexpr uint32_t kCmyk = 12, kLab = 14, kSrgb = 16, kGrey = 17, kSycc = 18, kUnknown = 19;

Spec Tiny(int components) {
  return {.image = {{0, 3}, {0, 2}}, .components = std::vector<ComponentSpec>(components)};
}

// A box with an impossible length gives kJpxBadBox when passed in header but kJpxInconsistent when
// passed in others, so the argument a case uses matters.
Bytes File(int components, const Bytes& header, const Bytes& others = {}) {
  return Jp2File(Encode(Tiny(components)), header, others);
}

// Two entries in columns of 8 bits, 12 bits with a sign, and 24 bits.
const Bytes kPalette =
    Box("pclr", Join({U16(2), U8(3, 7, 0x8B, 23), U8(1, 0, 2, 0, 0, 3), U8(4, 15, 5, 1, 0, 6)}));

// Copies the list out of the library's array. Starting from null and zero makes a call that sets
// neither output yield an empty list.
std::vector<JpxLib_Channel> Channels(const JpxFile& file) {
  const JpxLib_Channel* channels = nullptr;
  int32_t count = 0;
  EXPECT_EQ(JpxLib_GetChannelInfo(file.handle(), &channels, &count), kJpxOk);
  return {channels, channels + count};
}

TEST(JpxBoxes, TheFirstUsableColourSpecificationOfHighestPrecedenceWins) {
  const Bytes profile = IccProfile("RGB ");
  // Between equal precedences the first box wins, so sYCC ahead of a profile gives 30; passing 1
  // with the profile lifts it above sYCC and gives 40. Precedence counts only among usable boxes:
  // the unknown space and the colr box of method 4 both carry 9, yet sRGB at -5 wins with 20. The
  // last case has one component, which the three palette columns turn into enough channels for
  // sRGB.
  const std::pair<Bytes, uint64_t> cases[] = {
      {Encode(Tiny(3)), 10},
      {Encode({.components = kThreeComponents, .coding = {.component_transform = true}}), 20},
      {File(4, EnumeratedColour(kCmyk)), 50},
      {File(3, EnumeratedColour(kLab)), 60},
      {File(3, EnumeratedColour(kUnknown)), 10},
      {File(3, Join({EnumeratedColour(kSycc), IccColour(profile)})), 30},
      {File(3, Join({EnumeratedColour(kSycc), IccColour(profile, 1)})), 40},
      {File(3, Join({EnumeratedColour(kUnknown, 9), Box("colr", U8(4, 9, 0)),
                     EnumeratedColour(kSrgb, -5)})),
       20},
      {File(1, Join({EnumeratedColour(kSrgb), kPalette})), 21},
  };
  for (const auto& [data, expected] : cases)
    EXPECT_EQ(JpxFile(data).Get(Id::kColorSpace), expected);
}

TEST(JpxBoxes, TheProfileIsHandedOutAsAFreshCopy) {
  const Bytes profile = IccProfile("GRAY", "scnr", {"kTRC"});
  // A length field of 1 moves the real length into the 64 bits after the type. It counts the whole
  // box: 16 bytes of header, 3 bytes for method, precedence and approximation, then the profile.
  const Bytes data =
      File(1, Join({U32(1), Text("colr"), U32(0, 16 + 3 + profile.size()), U8(2, 0, 0), profile}));
  const JpxFile file(data);
  uint8_t* copy = nullptr;
  uint32_t size = 0;
  for (int call = 0; call < 2; ++call) {
    ASSERT_EQ(JpxLib_GetIccProfile(file.handle(), &copy, &size), kJpxOk);
    EXPECT_EQ(Bytes(copy, copy + size), profile);
    // Spoils the first copy, so the second round fails if the library hands out its own bytes or
    // the same buffer again.
    copy[0] = 1;
  }
  EXPECT_EQ(JpxLib_GetIccProfile(JpxFile(Encode(Tiny(1))).handle(), &copy, &size),
            kJpxBadColorSpace);
  // The pointer still held the copy from the loop, so null here shows that the failing call
  // cleared it.
  EXPECT_EQ(copy, nullptr);
}

TEST(JpxBoxes, ProfileHeadersAreClassified) {
  using Answer =
      std::tuple<int32_t, int32_t, int32_t, uint32_t>;  // result, usable, restricted, channels
  const Answer refused = {kJpxBadIccProfile, 0, 0, 0};
  // Offset 20 of a profile holds its connection space, and changing that to Lab leaves the profile
  // usable but no longer restricted. Dropping only bXYZ from the matrix tags makes a three-channel
  // profile unusable, though the call itself still succeeds and reports the channels. The refused
  // ones are an unlisted colour space, 127 bytes where the header alone takes 128, a wrong size
  // field at offset 0 and a wrong tag count at offset 128.
  const std::pair<Bytes, Answer> cases[] = {
      {IccProfile("GRAY", "scnr", {"kTRC"}), {0, 1, 1, 1}},
      {Overwrite(IccProfile("GRAY", "scnr", {"kTRC"}), 20, Text("Lab ")), {0, 1, 0, 1}},
      {IccProfile("HSV ", "scnr", {"rTRC", "gTRC", "bTRC", "rXYZ", "gXYZ", "bXYZ"}), {0, 1, 1, 3}},
      {IccProfile("HSV ", "scnr", {"rTRC", "gTRC", "bTRC", "rXYZ", "gXYZ"}), {0, 0, 0, 3}},
      {IccProfile("BCLR"), {0, 0, 0, 11}},
      {IccProfile("1CLR"), refused},
      {Bytes(127), refused},
      {Overwrite(IccProfile("RGB "), 0, U32(133)), refused},
      {Overwrite(IccProfile("RGB ", "scnr"), 128, U32(1)), refused},
  };
  for (const auto& [profile, expected] : cases) {
    // The tuple starts as zeros, so an output that a refusing call leaves untouched compares equal
    // to the zeros in refused.
    Answer answer;
    auto& [result, usable, restricted, channels] = answer;
    result = JpxLib_IsUsableIccProfile(profile.data(), static_cast<int32_t>(profile.size()),
                                       &usable, &restricted, &channels);
    EXPECT_EQ(answer, expected);
  }
}

TEST(JpxBoxes, ChannelDefinitionsPutColoursFirst) {
  // Opacity for each of the colours, then blue, green, red, and one channel without a definition.
  const Bytes data =
      File(5, Join({EnumeratedColour(kSrgb),
                    Box("cdef", U16(6, 0, 1, 1, 0, 1, 2, 0, 1, 3, 1, 0, 3, 2, 0, 2, 3, 0, 1))}));
  const JpxFile file(data);
  // Each pair is the component and the colour it belongs to. Component 0 is listed three times as
  // opacity, once for each colour, but it is decoded into a single plane below.
  EXPECT_EQ(Channels(file), (std::vector<JpxLib_Channel>{{0, 1}, {0, 2}, {0, 3}, {1, 0}, {}}));
  const Planes picture = MakePicture(Tiny(5));
  EXPECT_TRUE(Matches(Decode(file), {picture[3], picture[2], picture[1], picture[0], picture[4]}));
}

TEST(JpxBoxes, PaletteColumnsFollowTheirChannels) {
  // Component 1 indexes the palette: grey from column 2, opacity from component 0.
  const Bytes data =
      File(2, Join({EnumeratedColour(kGrey), kPalette, Box("cmap", U8(0, 0, 0, 0, 0, 1, 1, 2)),
                    Box("cdef", U16(2, 0, 1, 0, 1, 0, 1))}));
  const JpxFile file(data);
  // Both palette columns that cmap does not name still appear, as undefined channels between the
  // colour and the opacity. That makes four channels, while the decode below delivers two planes.
  EXPECT_EQ(Channels(file), (std::vector<JpxLib_Channel>{{0, 1}, {}, {}, {1, 0}}));
  const JpxLib_Palette* palette = nullptr;
  ASSERT_EQ(JpxLib_GetPalette(file.handle(), &palette), kJpxOk);
  ASSERT_EQ(palette->columns, 3);
  // Reads the second entry of a column. The columns are reordered like the channels, so file
  // column 2 comes first: its bytes 1, 0, 6 make 0x10006, and bytes 15, 5 of the signed column
  // make 0xF05.
  const auto column = [&](int i) {
    return std::tuple(palette->depths[i], palette->is_signed[i], palette->values[i][1]);
  };
  EXPECT_THAT(
      (std::array{column(0), column(1), column(2)}),
      ElementsAre(std::tuple(24, 0, 0x10006), std::tuple(8, 0, 4), std::tuple(12, 1, 0xF05)));
  // The plane of component 1 holds the indices as coded; the decoder does not look them up in the
  // palette.
  const Planes picture = MakePicture(Tiny(2));
  EXPECT_TRUE(Matches(Decode(file), {picture[1], picture[0]}));
}

TEST(JpxBoxes, ResolutionsAreRoundedAndVerticalComesFirst) {
  using enum JpxLib_ResolutionUnit;
  using enum JpxLib_ResolutionKind;
  // Each box holds two fractions, vertical first, then their powers of ten. Capture is 3780/1 and
  // 11811/10 * 10 = 11811 per metre, or 96.012 and 299.9994 per inch. Display is 5/2 = 2.5, which
  // rounds up to 3, and 10^10, which does not fit in 32 bits and is reported as 0.
  const Bytes data =
      File(1, Box("res ", Join({Box("resc", Join({U16(3780, 1, 11811, 10), U8(0, 1)})),
                                Box("resd", Join({U16(5, 2, 1, 1), U8(0, 10)}))})));
  const JpxFile file(data);
  const auto get = [&](JpxLib_ResolutionUnit unit, JpxLib_ResolutionKind kind) {
    uint32_t vertical = 0;
    uint32_t horizontal = 0;
    const int32_t result =
        JpxLib_GetResolution(file.handle(), &vertical, &horizontal, nullptr, unit, kind);
    // 64-bit elements hold both the signed result and the full unsigned range of the resolutions.
    return std::array<int64_t, 3>{result, vertical, horizontal};
  };
  EXPECT_THAT(get(kPerInch, kCapture), ElementsAre(0, 96, 300));
  EXPECT_THAT(get(kPerHundredMetres, kCapture), ElementsAre(0, 378000, 1181100));
  EXPECT_THAT(get(kPerMetre, kDisplay), ElementsAre(0, 3, 0));
  EXPECT_EQ(get(JpxLib_ResolutionUnit{3}, kDisplay)[0], kJpxBadResolutionUnit);
  EXPECT_EQ(get(kPerInch, JpxLib_ResolutionKind{2})[0], kJpxBadResolutionSelector);
}

TEST(JpxBoxes, MetadataKeepsItsAssociationAndNestingIsBounded) {
  Bytes deep = Box("xml ", {});
  // With 33 levels of nesting the innermost xml box is dropped, but the file still opens and the
  // boxes after it are read.
  for (int i = 0; i < 33; ++i) deep = Box("asoc", deep);
  const Bytes data = File(
      1, {}, Join({deep, Box("asoc", Join({Box("lbl ", Text("a")), Box("uuid", Bytes(16, 7))}))}));
  const JpxFile file(data);
  ASSERT_EQ(file.open_result(), kJpxOk);
  // The binding needs exactly as many names as the metadata structure has members, so adding a
  // member there breaks this line.
  const auto& [xml, rights, labels, uuids, infos] = file.handle()->info.metadata;
  EXPECT_TRUE(xml.empty());
  ASSERT_EQ(uuids.size(), 1u);
  EXPECT_EQ(uuids[0].parent.kind, jpx::MetadataKind::kLabel);
  EXPECT_THAT(uuids[0].uuid, testing::Each(7));
}

TEST(JpxBoxes, BrandsAndBadBoxes) {
  const Bytes srgb = EnumeratedColour(kSrgb);
  const Bytes good = File(3, srgb);
  // The brand sits at offset 20, behind the 12-byte signature box and the 8-byte header of the
  // file type box. Only the brand changes here, so "else" is still accepted through the
  // compatibility list; the "brand" case below also overwrites the version and that list's first
  // entry.
  const auto kind = [&](const char* brand) {
    return JpxFile(Overwrite(good, 20, Text(brand))).Get(Id::kFileKind);
  };
  EXPECT_THAT((std::array{kind("jp2 "), kind("jpx "), kind("else")}), ElementsAre(1, 2, 1));

  // One component with a three-column palette and sRGB, so the boxes passed in decide how the
  // three channels are mapped and defined.
  const auto indexed = [&](const Bytes& boxes) { return File(1, Join({srgb, kPalette, boxes})); };
  // A mask length of 1, two one-byte masks, one standard feature (5) with its mask, then one
  // vendor feature of a 16-byte identifier and a mask. The sizes must add up exactly, as one more
  // byte makes the box bad.
  const Bytes requirements = Join({U8(1, 0, 0), U16(1, 5), U8(0), U16(1), Bytes(17)});
  // Offset 56 is the component count in the image header box. A cmap entry packs a 16-bit
  // component, a mapping type and a column: 0x103 asks component 0 for column 3 of columns 0 to 2,
  // and 0x10100 asks for component 1 where only 0 exists. The palette depth byte 32 means 33 bits.
  const std::tuple<const char*, Bytes, int32_t> cases[] = {
      {"signature", Overwrite(Overwrite(good, 4, Text("x")), 40, U16(1)), kJpxBadBox},
      {"brand", Overwrite(good, 20, Text("else....else")), kJpxUnknownBrand},
      {"more components than announced", Overwrite(good, 56, U16(2)), kJpxBadComponentCount},
      {"box of no length", File(3, srgb, Join({U32(0), Text("free")})), kJpxInconsistent},
      {"box that wraps", File(3, srgb, Join({U32(UINT32_MAX - 40), Text("free")})),
       kJpxInconsistent},
      {"box beyond 4 GiB", File(3, srgb, Join({U32(1), Text("free"), U32(1, 0)})),
       kJpxUnsupportedFeature},
      {"child of no length", File(3, srgb, Box("asoc", Join({U32(0), Text("lbl ")}))), kJpxOk},
      {"child longer than its parent", File(3, Join({U32(999), Text("free")})), kJpxBadBox},
      {"unusable profile", File(3, IccColour(Bytes(128))), kJpxBadIccProfile},
      {"Lab of one component", File(1, EnumeratedColour(kLab)), kJpxInconsistent},
      {"long resolution", File(3, Box("res ", Box("resc", Bytes(12)))), kJpxBadResolutionBox},
      {"resolution with a tail", File(3, Box("res ", Join({Box("resc", Bytes(10)), U8(0)}))),
       kJpxOk},
      {"requirements", File(3, srgb, Box("rreq", requirements)), kJpxOk},
      {"long requirements", File(3, srgb, Box("rreq", Join({requirements, U8(0)}))), kJpxBadBox},
      {"mask length 3", File(3, srgb, Box("rreq", U8(3))), kJpxBadValue},
      {"mapping alone", File(3, Box("cmap", U32(0))), kJpxMappingWithoutPalette},
      {"empty palette", File(1, Box("pclr", U8(0, 0, 1, 7))), kJpxBadMapping},
      {"deep palette", File(1, Box("pclr", U8(0, 1, 1, 32))), kJpxUnsupportedFeature},
      {"undefined colour", indexed(Box("cdef", U16(1, 0, 0, 1))), kJpxUndefinedColour},
      {"no such column", indexed(Box("cmap", U32(0x100, 0x101, 0x103))), kJpxBadMapping},
      {"no such component", indexed(Box("cmap", U32(0x10100, 0x10101, 0x10102))), kJpxBadMapping},
      {"definition of no component", File(3, Join({srgb, Box("cdef", U16(1, 3, 0, 1))})),
       kJpxBadMapping},
  };
  for (const auto& [name, data, expected] : cases)
    EXPECT_EQ(JpxFile(data).open_result(), expected) << name;
}

}  // namespace
}  // namespace jpx_test
