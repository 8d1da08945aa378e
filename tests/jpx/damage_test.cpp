/*
 * Feeds the decoder damaged codestreams and failing allocations, and checks that it reports the
 * right error or still delivers what can be decoded. Each test encodes a good picture, then cuts,
 * patches or extends its bytes at places located by marker, and compares the result code or the
 * planes with those of the intact data. The allocation and truncation tests also count heap bytes,
 * which must return to zero once the file is closed. The fixed offsets follow the field layout of
 * the JPEG 2000 marker segments.
 */
#include <gtest/gtest.h>

#include "tests/jpx/decoding.h"
#include "tests/support/jpx/block_encoder.h"

namespace jpx_test {
namespace {

using enum jpx::Marker;
using enum jpx::Progression;

// A small file that takes most paths through the decoder.
Bytes RichFile(Headers headers) {
  // The image starts at (1, 1), so the tile grid cuts it into two tiles of unequal width, 5 and 4
  // samples. The kPpm variant uses the irreversible wavelet and the others the reversible one, so
  // between them the tests run both. Keep the file small: one test decodes it again for every byte
  // of its length.
  const Spec spec = {.image = {{1, 10}, {1, 7}},
                     .first_tile = {{{0, 6}, {0, 8}}},
                     .components = kThreeComponents,
                     .coding = {.reversible = headers != Headers::kPpm,
                                .levels = 1,
                                .block_style = jpx::kBypass,
                                .layers = 2,
                                .component_transform = true,
                                .packet_markers = true},
                     .changes = {{.end_layer = 1}, {.order = kRPCL}},
                     .changes_in_tile = 1,
                     .tile_parts = 2,
                     .headers = headers,
                     .tlm_tile_bytes = 1};
  return Jp2File(Encode(spec), IccColour(IccProfile("RGB ")), Box("asoc", Box("lbl ", Text("a"))));
}

TEST(JpxDamage, EveryFailedAllocationIsReportedAndLeavesTheHandleUsable) {
  for (const Headers headers : {Headers::kPpm, Headers::kPpt}) {
    const Bytes data = RichFile(headers);
    // Counts the requests of one undisturbed open and decode; the loop then fails them one at a
    // time, by index from 0.
    Heap counted;
    const Decoded expected = Decode(JpxFile(data, &counted));
    ASSERT_EQ(expected.result, kJpxOk);
    for (size_t n = 0; n < counted.requests; ++n) {
      SCOPED_TRACE(n);
      Heap heap = {.failing_request = n};
      JpxFile file(data, &heap);
      // The walk by the tile-part index has a second chance.
      if (const Decoded first = Decode(file); first.result != kJpxOutOfMemory) {
        EXPECT_TRUE(Matches(first, expected.planes));
      }
      // There is no handle if the failing request fell into opening. Otherwise the failure is
      // spent by now or survivable, so a second decode on the same handle must give the full
      // picture.
      if (file.handle()) {
        EXPECT_TRUE(Matches(Decode(file), expected.planes));
      }
      // Closed by hand, because the file is still in scope when the heap is checked.
      file.Close();
      EXPECT_EQ(heap.bytes_in_use, 0u);
    }
  }
}

TEST(JpxDamage, EveryTruncationEndsCleanly) {
  for (const Headers headers : {Headers::kInline, Headers::kPpm}) {
    for (Bytes data = RichFile(headers); !data.empty(); data.pop_back()) {
      Heap heap;
      // A cut may still decode or may give an error, and error codes lie below kJpxOk. The
      // temporary file is destroyed at the end of this statement, before the heap is checked.
      EXPECT_LE(Decode(JpxFile(data, &heap)).result, kJpxOk) << data.size();
      EXPECT_EQ(heap.bytes_in_use, 0u);
    }
  }
}

TEST(JpxDamage, AShortCodeBlockKeepsTheBitPlanesItHas) {
  for (const int style : {0, int{jpx::kTerminateEachPass}, int{jpx::kBypass}}) {
    // Without wavelet levels, bit planes lost from a code-block affect only its own samples, so
    // the error stays within 7, the value of the three lowest bits.
    const Spec spec = {.coding = {.levels = 0, .block_size = {5, 5}, .block_style = style}};
    Bytes data = Encode(spec);
    data.resize(data.size() - 100);
    EXPECT_TRUE(Matches(Decode(data), MakePicture(spec), 7)) << style;
  }
}

TEST(JpxDamage, ABrokenPacketHeaderUndoesOnlyItsOwnPacket) {
  for (const jpx::Progression order : {kLRCP, kRPCL}) {
    const Bytes data =
        Encode({.coding = {.levels = 1, .order = order, .layers = 3, .packet_markers = true},
                .tile_parts = 3});
    // The fourth packet: the last of the second tile-part. Its header's last two bytes become a
    // marker.
    const Decoded decoded = Decode(Overwrite(data, Find(data, kEPH, 3) - 2, U16(0xFFFF)));
    // Two resolutions and three layers make six packets. In RPCL order layers vary fastest, so the
    // fourth packet is the first of resolution 1, and the decode fails. In LRCP order it is the
    // second layer of resolution 1, and the picture must equal that of the data cut just before
    // it.
    if (order == kRPCL) {
      EXPECT_EQ(decoded.result, kJpxUnreadable);
    } else {
      EXPECT_TRUE(
          Matches(decoded, Decode(Bytes(data.begin(), data.begin() + Find(data, kSOP, 3))).planes));
    }
  }
}

TEST(JpxDamage, ImpossiblePacketHeadersAreRefused) {
  const auto decode = [](std::initializer_list<std::pair<uint64_t, int>> fields, int style = 0) {
    // Only the headers of this codestream are kept. The tile-part length at SOT + 6 becomes 0,
    // which means up to the end of the codestream, so the handmade packet needs no matching
    // length. The 64 zero bytes serve as its body and as further, empty packets.
    const Bytes data =
        Encode({.image = {{0, 4}, {0, 4}},
                .coding = {.levels = 0, .block_style = style, .order = kRPCL, .layers = 2}});
    StuffedBits bits;
    for (const auto& [value, count] : fields) bits.Put(value, count);
    const Bytes headers(data.begin(), data.begin() + Find(data, kSOD) + 2);
    return Decode(Join({Overwrite(headers, Find(data, kSOT) + 6, U32(0)), bits.Finish(), Bytes(64),
                        U16(kEOC)}))
        .result;
  };
  // Each starts: not empty, included, no zero bit planes.
  EXPECT_EQ(decode({{0b111, 3}, {0, 1}, {0b10, 2}}), kJpxOk);
  // The bit 0 means one coding pass. The run of ones that follows would raise the number of length
  // bits 64 times.
  EXPECT_EQ(decode({{0b111, 3}, {0, 1}, {UINT64_MAX, 64}}), kJpxUnreadable) << "Lblock";
  // Two passes (10), then 28 ones raise the length bits from 3 to 31. Two passes add one more, so
  // the length has 32 bits and starts with a 1: at least 2^31 bytes.
  EXPECT_EQ(decode({{0b111, 3}, {0b10, 2}, {0xFFFFFFF, 28}, {1, 2}}), kJpxUnreadable) << "length";
  // Sixteen ones mean 37 + 127 = 164 passes. The 12 zeros end the length-bit count, give a 10-bit
  // length of 0 and pad to a whole byte. The packet of the second layer then adds another 164
  // passes to the same code-block.
  EXPECT_EQ(decode({{0b111, 3}, {0xFFFF, 16}, {0, 12}, {0b11, 2}, {0xFFFF, 16}}), kJpxUnreadable)
      << "passes";
  // When each pass ends its own codeword segment, 164 passes ask for 164 segments in one packet.
  EXPECT_EQ(decode({{0b111, 3}, {0xFFFF, 16}}, jpx::kTerminateEachPass), kJpxIndexOutOfRange)
      << "segments";
}

TEST(JpxDamage, BadMainHeadersAreRefused) {
  // The component transform is on so that unequal depths, signs, subsampling and wavelets between
  // components become errors.
  const Bytes good = Encode({.components = kThreeComponents,
                             .coding = {.precinct_size = {{4, 4}}, .component_transform = true}});
  const size_t cod = Find(good, kCOD);
  const size_t qcd = Find(good, kQCD);
  // Inserts at the end of the main header, just before the first tile-part.
  const auto with = [&](const Bytes& segments) { return Insert(good, Find(good, kSOT), segments); };
  const Bytes tlm = Segment(kTLM, Join({U8(0, 0), U16(0)}));
  // SIZ starts at offset 2, which puts the image width at 8, the tile width at 24, the component
  // count at 40 and three bytes per component from 42. Stored depths are one less than the real
  // ones, so 32 means 33 bits. The tile case asks for 300 * 300 = 90000 tiles, more than a 16-bit
  // index can number. Code-block bytes 5 and 4 mean 2^7 by 2^6 samples, above the limit of 2^12.
  // Overwriting QCD with an unknown marker makes the decoder skip it, so it counts as absent.
  const std::tuple<const char*, Bytes, int32_t> cases[] = {
      {"unknown markers", with(Join({U16(0xFF30), Segment(0xFF70, U8(1)), Segment(kPLM, U8(0))})),
       kJpxOk},
      {"too short to count components", Bytes(good.begin(), good.begin() + 41), kJpxShortField},
      {"COD second", Overwrite(good, 2, U16(kCOD)), kJpxBadMarker},
      {"no QCD", Overwrite(good, qcd, U16(0xFF70)), kJpxBadMarker},
      {"second SIZ", with(Bytes(good.begin() + 2, good.begin() + cod)), kJpxBadMarker},
      {"PLT", with(Segment(kPLT, U8(0, 1))), kJpxBadMarker},
      {"no components", Overwrite(good, 40, U16(0)), kJpxBadComponentCount},
      {"empty image", Overwrite(good, 8, U32(0)), kJpxBadImageGeometry},
      {"empty tiles", Overwrite(good, 24, U32(0)), kJpxBadImageGeometry},
      {"too many tiles", Overwrite(good, 8, U32(300, 300, 0, 0, 1, 1)), kJpxBadTileIndex},
      {"too wide a tile", Overwrite(good, 24, U32(1 << 27)), kJpxBadTileGeometry},
      {"depth 33", Overwrite(good, 42, U8(32)), kJpxUnsupportedFeature},
      {"no subsampling", Overwrite(good, 43, U8(0)), kJpxBadImageGeometry},
      {"unequal signs", Overwrite(good, 45, U8(0x87)), kJpxUnequalDepths},
      {"unequal subsampling", Overwrite(good, 50, U8(2)), kJpxUnequalSubsampling},
      {"progression 5", Overwrite(good, cod + 5, U8(5)), kJpxBadMarker},
      {"other component transform", Overwrite(good, cod + 8, U8(2)), kJpxUnsupportedFeature},
      {"large code-blocks", Overwrite(good, cod + 10, U8(5, 4)), kJpxBadMarker},
      {"other block coder", Overwrite(good, cod + 12, U8(0x40)), kJpxUnsupportedFeature},
      {"other wavelet", Overwrite(good, cod + 13, U8(2)), kJpxUnsupportedFeature},
      {"flat precincts", Overwrite(good, cod + 15, U8(0x04)), kJpxBadMarker},
      {"quantisation style 3", Overwrite(good, qcd + 4, U8(3)), kJpxBadMarker},
      {"mixed wavelets", with(Segment(kCOC, U8(1, 0, 2, 1, 1, 0, 0))), kJpxBadMarker},
      {"COC for no component", with(Segment(kCOC, U8(3, 0, 2, 1, 1, 0, 1))), kJpxIndexOutOfRange},
      {"explicit region", with(Segment(kRGN, U8(0, 1, 0))), kJpxUnsupportedFeature},
      {"TLM twice", with(Join({tlm, tlm})), kJpxBadMarker},
      {"TLM with ST 3", with(Segment(kTLM, U8(0, 0x30, 0, 0, 0, 0, 0))), kJpxBadMarker},
      {"short COM", with(Segment(kCOM, U8(0))), kJpxBadMarker},
      {"COM of unknown kind", with(Segment(kCOM, U16(2, 0))), kJpxBadMarker},
  };
  for (const auto& [name, data, expected] : cases) {
    const JpxFile file(data);
    EXPECT_EQ(file.open_result(), expected) << name;
    // A handle exists exactly when opening succeeded.
    EXPECT_EQ(file.handle() != nullptr, expected == kJpxOk) << name;
  }
}

TEST(JpxDamage, TilePartHeadersFailOnlyForWhatCannotBeDecoded) {
  const Spec spec = {.image = {{0, 16}, {0, 8}}, .first_tile = {{{0, 8}, {0, 8}}}, .tile_parts = 2};
  const Bytes good = Encode(spec);
  // One layer and five levels; only the component transform and the code-block style vary.
  const auto cod = [](int transform, int style) {
    return Segment(kCOD, U8(0, 0, 0, 1, transform, 5, 1, 1, style, 1));
  };
  EXPECT_EQ(Decode(InsertInTilePart(good, 0, cod(0, 0x80))).result, kJpxUnsupportedFeature);
  // The picture has a single component, too few for the component transform.
  EXPECT_EQ(Decode(InsertInTilePart(good, 0, cod(1, 0))).result, kJpxBadComponentCount);
  EXPECT_EQ(Decode(InsertInTilePart(good, 0, Segment(kRGN, U8(0, 0, 30)))).result,
            kJpxUnsupportedFeature);
  // The tile-parts of the two tiles alternate, so index 2 is the second part of the first tile. A
  // COD there is ignored; if it were obeyed, the coded data would be read in the wrong style.
  EXPECT_TRUE(Matches(Decode(InsertInTilePart(good, 2, cod(0, jpx::kTerminateEachPass))),
                      MakePicture(spec)))
      << "too late";

  // Without its tile-parts the second tile delivers nothing.
  const Bytes misplaced = Segment(kPLM, U8(0));
  // Indices 1 and 3 are both parts of the second tile. A PLM marker makes their headers
  // unreadable, yet the decode succeeds with the area of the first tile alone.
  EXPECT_TRUE(Matches(Decode(InsertInTilePart(InsertInTilePart(good, 1, misplaced), 3, misplaced)),
                      {MakePicture(spec)[0].Crop(*spec.first_tile)}));
  // The last tile-part may give its length as 0 or as far more than the data holds; either way it
  // is read up to the end.
  for (const uint32_t last_length : {0u, UINT32_MAX - 60})
    EXPECT_TRUE(Matches(Decode(Overwrite(good, Find(good, kSOT, 3) + 6, U32(last_length))),
                        MakePicture(spec)));
}

}  // namespace
}  // namespace jpx_test
