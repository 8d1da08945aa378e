#include "pdf/colorspace/pattern.h"

#include <algorithm>
#include <vector>

#include "pdf/colorspace/mesh_stream.h"
#include "tests/pdf/colorspace/color_fixture.h"
#include "tests/support/codec/stream_fixtures.h"
#include "tests/support/core/allocation.h"
#include "tests/support/pdf/stream_encoders.h"

namespace {

class PatternTest : public ColorFixture {
 protected:
  PatternTest()
      : ColorFixture(
            "1 0 obj <</FunctionType 2 /Domain [0 1]>> endobj 2 0 obj [/Lab <<>>] endobj") {}

  CPDF_ShadingPattern& Shading(const CPDF_Object* object) {
    return *static_cast<CPDF_ShadingPattern*>(PDF_GetPattern(pdf_.get(), object, true, nullptr));
  }

  // Of a mesh that is moved by (1000, 0).
  CKV_FloatRect MeshBox(const std::string& entries, const Bytes& data) {
    CPDF_ShadingPattern& mesh = Shading(pdf_.AddStream("<<" + entries + ">>", data));
    EXPECT_TRUE(mesh.Load() && mesh.IsMesh());
    return PDF_GetMeshShadingBBox(mesh.shading_object(), mesh.shading_type(), {.e = 1000},
                                  mesh.functions(), mesh.color_space());
  }
};

TEST_F(PatternTest, PatternsAppendTheParentMatrix) {
  const CKV_Matrix parent = {2, 0, 0, 2, 0, 0};
  const auto get = [&](const char* text) {
    return PDF_GetPattern(pdf_.get(), pdf_.Parse(text), false, &parent);
  };
  const auto* tiling = static_cast<CPDF_TilingPattern*>(
      get("<</PatternType 1 /PaintType 1 /TilingType 3 /Matrix [1 0 0 1 5 0]>>"));
  EXPECT_EQ(tiling->pattern_matrix(), (CKV_Matrix{2, 0, 0, 2, 10, 0}));
  EXPECT_TRUE(tiling->colored());
  EXPECT_EQ(tiling->tiling_type(), 3);

  auto* shading = static_cast<CPDF_ShadingPattern*>(
      get("<</PatternType 2 /Shading <</ShadingType 2 /ColorSpace /G "
          "/Function [1 0 R null 1 0 R 1 0 R 1 0 R]>> >>"));
  EXPECT_EQ(shading->pattern_matrix(), parent);
  ASSERT_TRUE(shading->Load());
  EXPECT_EQ(shading->shading_type(), PDF_ShadingType::kAxial);
  ASSERT_EQ(shading->functions().size(), 4u);
  EXPECT_TRUE(shading->functions()[0] && !shading->functions()[1]);

  EXPECT_FALSE(get("<</PatternType 3>>"));
  EXPECT_FALSE(get("7"));
}

TEST_F(PatternTest, ShadingHoldsOneUseOfAValidSpace) {
  for (const char* text : {"7", "<</ShadingType 2>>", "<</ShadingType 2 /ColorSpace /Lab>>"}) {
    CPDF_ShadingPattern& shading = Shading(pdf_.Parse(text));
    EXPECT_FALSE(shading.Load()) << text;
    EXPECT_EQ(shading.shading_type(), PDF_ShadingType::kNone);
  }
  CPDF_ShadingPattern& untyped = Shading(pdf_.Parse("<</ColorSpace 2 0 R>>"));
  EXPECT_TRUE(untyped.Load() && untyped.Load());
  const auto* entry = pdf_->GetPageData()->FindColorSpaceEntry(pdf_.Object(2));
  EXPECT_EQ(entry->use_count, 2);
  untyped.Clear();
  EXPECT_EQ(entry->use_count, 1);
}

TEST_F(PatternTest, MeshBoxHoldsThePointsOfWholeElements) {
  using codec_test::PackBits;
  const std::string narrow =
      "/ColorSpace /RGB /Function 1 0 R /BitsPerCoordinate 4 /BitsPerComponent 1 /BitsPerFlag 2 "
      "/Decode [0 15 0 30 0 1] /ShadingType ";
  const auto points = [](int count) {
    std::string bits;
    while (count-- > 0) bits += "0100 0100 ";
    return bits;
  };
  // Each vertex starts on a byte, and the last one is cut off.
  EXPECT_EQ(MeshBox(narrow + "4", PackBits("00 0010 0011 1 00000  00 0111 0001 1 00000  00 1111")),
            CKV_FloatRect(1002, 1007, 2, 6));
  EXPECT_EQ(MeshBox(narrow + "5", PackBits("0010 0011 1 0000000  0111 0001 1")),
            CKV_FloatRect(1002, 1007, 2, 6));
  // Patches follow one another without padding, and the second shares an edge.
  for (const auto& [type, count] : {std::pair{"6", 12}, {"7", 16}}) {
    const std::string first = "00 0011 0100" + points(count - 1) + "0000";
    EXPECT_EQ(MeshBox(narrow + type, PackBits(first + "10" + points(count - 5) + "0100 1001 00")),
              CKV_FloatRect(1003, 1004, 8, 18));
  }
  EXPECT_EQ(MeshBox(narrow + "4", {}), CKV_FloatRect(1000, 1000, 0, 0));

  const std::string gray = "/ShadingType 5 /ColorSpace /G /BitsPerComponent 8 ";
  EXPECT_EQ(MeshBox(gray + "/BitsPerCoordinate 32 /Decode [0 1 0 2 0 1]", Bytes(9, 0xFF)),
            CKV_FloatRect(1001, 1001, 2, 2));
  for (const char* invalid : {"/BitsPerCoordinate 10 /Decode [0 1 0 1 0 1]",
                              "/BitsPerCoordinate 8 /BitsPerFlag 6 /Decode [0 1 0 1 0 1]",
                              "/BitsPerCoordinate 8 /Decode [0 1 0 1]"})
    EXPECT_EQ(MeshBox(gray + invalid, Bytes(9, 0xFF)), CKV_FloatRect()) << invalid;
}

// Appends fields of up to 32 bits, most significant bit first.
class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (used_ % 8 == 0) bytes_.push_back(0);
      bytes_.back() |= ((value >> i) & 1) << (7 - used_ % 8);
      ++used_;
    }
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t used_ = 0;
};

// Elements that lie across the reader's window, which holds far less than the mesh, at every bit
// offset: the box is that of all their points.
TEST_F(PatternTest, MeshBoxOfALargeMeshIsReadThroughAWindow) {
  constexpr int kPatches = 40'000;
  BitWriter data;
  uint32_t seed = 1, low = UINT32_MAX, high = 0;
  for (int patch = 0; patch < kPatches; ++patch) {
    data.Put(0, 2);
    for (int coordinate = 0; coordinate < 24; ++coordinate) {
      seed = seed * 1103515245 + 12345;
      const uint32_t value = (seed >> 8) % 4000 + 50;
      low = std::min(low, value);
      high = std::max(high, value);
      data.Put(value, 12);
    }
    data.Put(patch, 4);
  }
  ASSERT_GT(data.bytes().size(), 10 * PDF_MeshStreamReader::kMaxElementBytes);
  CPDF_ShadingPattern& mesh = Shading(pdf_.AddStream(
      "<</ShadingType 6 /ColorSpace /G /BitsPerCoordinate 12 /BitsPerComponent 1 /BitsPerFlag 2 "
      "/Decode [0 4095 0 4095 0 1] /Filter /FlateDecode>>",
      EncodeFlate(data.bytes())));
  ASSERT_TRUE(mesh.Load());
  const AllocationScope scope;
  EXPECT_EQ(PDF_GetMeshShadingBBox(mesh.shading_object(), mesh.shading_type(), {.e = 1000},
                                   mesh.functions(), mesh.color_space()),
            CKV_FloatRect(1000 + low, 1000 + high, low, high));
  EXPECT_LT(scope.peak_bytes(), data.bytes().size() / 4);
}

// A mesh's box stops at what data of its stream's size can bring, and at the elements it can hold:
// 4 MiB of zeros deflate a thousandfold, far beyond what real meshes do; a lattice of 1-bit fields,
// a vertex and so an element in each byte, deflated in a stream of 100,000 bytes is no more than
// data of that size can bring, but far more elements than a real mesh of that size holds. Stored
// as they are, both read whole.
TEST_F(PatternTest, MeshBoxRefusesWhatDataOfItsSizeCannotHold) {
  Bytes lattice(2 << 20);
  for (size_t i = 0; i < lattice.size(); i += 2) lattice[i] = 0xC0;
  const struct {
    std::string entries;
    Bytes mesh;
    size_t stream_size;  // 0 for that of the deflated mesh
    CKV_FloatRect stored;
  } kCases[] = {
      {"/ShadingType 4 /BitsPerCoordinate 32 /BitsPerComponent 8 /BitsPerFlag 8", Bytes(4 << 20), 0,
       CKV_FloatRect(1000, 1000, 0, 0)},
      {"/ShadingType 5 /BitsPerCoordinate 1 /BitsPerComponent 1 /VerticesPerRow 2", lattice,
       100'000, CKV_FloatRect(1000, 1001, 0, 1)},
  };
  for (const auto& [entries, mesh, stream_size, stored] : kCases) {
    SCOPED_TRACE(entries);
    const std::string all = entries + " /ColorSpace /G /Decode [0 1 0 1 0 1]";
    Bytes stream = EncodeFlate(mesh);
    if (stream_size > 0) {
      ASSERT_LT(stream.size(), stream_size);
      stream.resize(stream_size);
    }
    EXPECT_EQ(MeshBox(all + " /Filter /FlateDecode", stream), CKV_FloatRect());
    EXPECT_EQ(MeshBox(all, mesh), stored);
  }
}

// A shading painted again under any matrix gives the box that reading its mesh afresh gives,
// without reading it again.
TEST_F(PatternTest, MeshBoxIsReadOnceForAllMatrices) {
  const std::string entries =
      "/ShadingType 4 /ColorSpace /G /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
      "/Decode [0 10 0 20 0 1] /Filter /FlateDecode";
  Bytes mesh;
  for (uint32_t i = 0; i < 90; ++i) {
    mesh.insert(mesh.end(), {0, static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13), 0});
  }
  const Bytes deflated = EncodeFlate(mesh);
  const CKV_Matrix kMatrices[] = {{}, {2, 0, 0, 3, 5, 7}, {0.6f, 0.8f, -0.8f, 0.6f, 1, 2}, {}};
  for (const bool readable : {true, false}) {
    CPDF_ShadingPattern& shading =
        Shading(pdf_.AddStream("<<" + entries + ">>", readable ? deflated : Bytes{1, 2, 3}));
    ASSERT_TRUE(shading.Load());
    for (size_t i = 0; const CKV_Matrix& matrix : kMatrices) {
      const AllocationScope scope;
      const CKV_FloatRect box = shading.GetMeshBBox(matrix);
      if (i++ > 0) {
        EXPECT_EQ(scope.requests(), 0u) << i;
      }
      EXPECT_EQ(box, PDF_GetMeshShadingBBox(shading.shading_object(), shading.shading_type(),
                                            matrix, shading.functions(), shading.color_space()));
    }
  }
}

}  // namespace
