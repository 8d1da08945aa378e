/*
 * Loads PDF functions of the sampled, exponential, stitching and calculator types from small
 * documents built in memory, then evaluates them and compares the results with values worked out
 * by hand or by a slower formula. Most tests go through a loader that shares functions by object
 * within a document, so they also check how often a function is built, who holds it and how much
 * data a tree may bring. Counters of samples read and of peak memory show that work is avoided,
 * which the results alone could not. The calculator's operators are run directly on a stack at the
 * end.
 */
#include "pdf/function/function.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "pdf/colorspace/color_space.h"
#include "pdf/doc_page_data.h"
#include "pdf/document.h"
#include "pdf/function/calculator.h"
#include "pdf/function/sampled_function.h"
#include "pdf/parser.h"
#include "tests/support/core/allocation.h"
#include "tests/support/pdf/scoped_modules.h"
#include "tests/support/pdf/stream_encoders.h"
#include "tests/support/pdf/test_document.h"

namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Optional;
using testing::Pointwise;
using Floats = std::vector<float>;

std::string Repeat(const std::string& text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

// Both ends of the interpolation are the same, so the input does not matter. The number of values
// listed sets the number of outputs.
std::string Constant(const std::string& values) {
  return "<</FunctionType 2 /Domain [0 1] /N 1 /C0 [" + values + "] /C1 [" + values + "]>>";
}

// The second piece encodes its part of the domain to 0.25..1 instead of 0..1, so a result shows
// which piece was chosen. Functions are listed as text and may be references or whole
// dictionaries.
std::string Stitching(const std::string& functions, const std::string& bounds = "0.5") {
  return "<</FunctionType 3 /Domain [0 1] /Functions [" + functions + "] /Bounds [" + bounds +
         "] /Encode [0 1 0.25 1]>>";
}

// Inputs are taken by value because Call clips them in place. The count starts at a wrong value to
// show that Call sets it either way: to the number of outputs on success and to 0 on failure,
// which is returned as nullopt.
std::optional<Floats> Evaluate(CPDF_Function& function, Floats inputs) {
  Floats results(function.output_count(), -99);
  size_t count = 99;
  const bool succeeded = function.Call(inputs, results, count);
  EXPECT_EQ(count, succeeded ? results.size() : 0);
  return succeeded ? std::optional(results) : std::nullopt;
}

// Object 1 of the document returns its input unchanged. Object 2 is a calculator that pops its
// only operand, so it loads but fails when called. The modules are declared before the document so
// that they are set up first and torn down last.
class FunctionTest : public testing::Test {
 protected:
  PDF_SharedFunction Load(const std::string& text) {
    return PDF_LoadFunction(pdf_.get(), pdf_.Parse(text));
  }
  PDF_SharedFunction Load(const std::string& entries, const std::string& data) {
    return PDF_LoadFunction(pdf_.get(), pdf_.AddStream("<<" + entries + ">>", data));
  }

  ScopedPdfModules modules_;
  TestDocument pdf_{"1 0 obj <</FunctionType 2 /Domain [0 1] /N 1>> endobj\n" +
                    StreamObject(2, "/FunctionType 4 /Domain [0 1] /Range [0 1]", "{pop}")};
};

TEST_F(FunctionTest, RefusesMalformedFunctions) {
  // Sampled and calculator functions fail here because they are dictionaries without a stream. The
  // stitching ones have no pieces, lack Encode or Bounds, or name an object that does not exist.
  for (const char* text :
       {"/Identity", "<</FunctionType 1 /Domain [0 1]>>", "<</FunctionType 2 /Domain [0]>>",
        "<</FunctionType 0 /Domain [0 1] /Range [0 1] /Size [1] /BitsPerSample 8>>",
        "<</FunctionType 4 /Domain [0 1] /Range [0 1]>>",
        "<</FunctionType 3 /Domain [0 1] /Functions [] /Bounds [] /Encode []>>",
        "<</FunctionType 3 /Domain [0 1] /Functions [1 0 R] /Encode [0 1]>>",
        "<</FunctionType 3 /Domain [0 1] /Functions [1 0 R] /Bounds []>>",
        "<</FunctionType 3 /Domain [0 1] /Functions [9 0 R] /Bounds [] /Encode [0 1]>>"})
    EXPECT_FALSE(Load(text)) << text;

  // The data is two bytes. Three 8-bit samples need one more, and the last case needs 2 * 2 *
  // (2^30 + 1) bits, which is 2^32 + 4: in 32 bits that would wrap to 4 and seem to fit.
  for (const char* entries :
       {"/Range [0 1] /Size [3] /BitsPerSample 8", "/Range [0 1] /Size [-1] /BitsPerSample 1",
        "/Range [0 1] /Size [2]", "/Size [2] /BitsPerSample 8", "/Range [0 1] /BitsPerSample 8",
        "/Range [0 1 0 1] /Size [1073741825] /BitsPerSample 2"})
    EXPECT_FALSE(Load(std::string("/FunctionType 0 /Domain [0 1] ") + entries, "ab")) << entries;

  // The last program is balanced, so only its depth of 100000 blocks can refuse it.
  for (const std::string& program :
       {std::string("1 }"), std::string("{ { 1 }"), Repeat("{", 100000) + Repeat("}", 100000)})
    EXPECT_FALSE(Load("/FunctionType 4 /Domain [0 1] /Range [0 1]", program));
}

TEST_F(FunctionTest, ClipsInputsInPlaceAndResultsToTheirRange) {
  // The stray 7 makes no pair, so there are two inputs, and each gives its square. The inputs 4
  // and -1 are clipped to 3 and 1, and 9 is then clipped to 5.
  const auto function = Load("<</FunctionType 2 /Domain [0 3 1 2 7] /Range [0 5] /N 2>>");
  Floats inputs = {4, -1}, results(2);
  size_t count = 0;
  ASSERT_TRUE(function->Call(inputs, results, count));
  EXPECT_THAT(inputs, ElementsAre(3, 1));
  EXPECT_THAT(results, ElementsAre(5, 0));  // the second output has no range but [0 0]
  // A result span shorter than the outputs fails, as does a call with too few inputs.
  EXPECT_FALSE(function->Call(inputs, std::span(results).first(1), count));
  EXPECT_FALSE(Evaluate(*function, {1}));
}

TEST_F(FunctionTest, ExponentialGivesEachInputItsOutputs) {
  // Two inputs with two values each make four outputs, grouped by input. At 0.5 the power is
  // 0.125, which gives 1 - 0.125 = 0.875 and 8 * 0.125 = 1.
  const auto function = Load("<</FunctionType 2 /Domain [0 1 0 1] /C0 [1 0] /C1 [0 8] /N 3>>");
  EXPECT_THAT(Evaluate(*function, {0.5, 1}), Optional(ElementsAre(0.875, 1, 0, 8)));
  Floats inputs = {0.5, 1}, first(3);
  // Three outputs end in the middle of the second input's pair, and the call still succeeds.
  EXPECT_TRUE(function->CallFirst(inputs, first));
  EXPECT_THAT(first, ElementsAre(0.875, 1, 0));
}

TEST_F(FunctionTest, SampledIsExactAtGridPointsAndMultilinearBetween) {
  // Linear in each input, so that interpolation reproduces it. Two outputs of 12 bits.
  const auto model = [](float x, float y, float z) { return x * y * z * 50 + x * 7 + y * 300 + z; };
  std::string samples;
  // The first input varies fastest, so sample i lies at x = i % 3, y = i / 3 % 2 and z = i / 6.
  for (int i = 0; i < 3 * 2 * 5; ++i) {
    const int value = static_cast<int>(model(i % 3, i / 3 % 2, i / 6));
    // Two 12-bit samples fill three bytes, high bits first. The second is i itself, which Decode
    // turns into -i. The model reaches at most 718, so it fits in 12 bits.
    for (const int shift : {16, 8, 0}) samples += static_cast<char>((value << 12 | i) >> shift);
  }
  const auto function = Load(
      "/FunctionType 0 /Domain [0 2 0 1 0 4] /Range [0 4095 -4095 0] /Decode [0 4095 0 -4095] "
      "/Size [3 2 5] /BitsPerSample 12",
      samples);
  for (int i = 0; i < 3 * 2 * 5; ++i) {
    const float x = i % 3, y = i / 3 % 2, z = i / 6;
    EXPECT_THAT(Evaluate(*function, {x, y, z}), Optional(ElementsAre(model(x, y, z), -i)));
  }
  EXPECT_FLOAT_EQ(Evaluate(*function, {1.5, 0.25, 2.75})->at(0), model(1.5, 0.25, 2.75));
  // An input that is not a number counts as the low end of its domain, here 0.
  EXPECT_FLOAT_EQ(Evaluate(*function, {NAN, 1, 3.5})->at(0), model(0, 1, 3.5));
}

// A grid of 2^m corners with 16-bit samples that are no simple formula of their corner.
std::string CornerSamples(int inputs) {
  std::string samples;
  // Bit i of the corner is the grid index of input i, as each input has two grid points and the
  // first varies fastest. Corner 1 gives 40503, written high byte first.
  for (uint32_t corner = 0; corner < (1u << inputs); ++corner) {
    const uint32_t value = (corner * 2654435761u) >> 16;
    samples += static_cast<char>(value >> 8);
    samples += static_cast<char>(value);
  }
  return samples;
}

// Must stay the same formula as in CornerSamples. The range 0..65535 matches 16 bits, so a sample
// decodes to itself.
float CornerSample(uint32_t corner) { return static_cast<float>((corner * 2654435761u) >> 16); }

// Up to eight inputs, the value between grid points is the mean of the cell's corners weighed by
// their distance; beyond, it is weighed from the m + 1 corners of one simplex of the cell, which
// a call reads alone.
TEST_F(FunctionTest, SampledWithManyInputsReadsOneSimplex) {
  for (const int inputs : {8, 12}) {
    SCOPED_TRACE(inputs);
    const std::string grid = "/Domain [" + Repeat("0 1 ", inputs) + "] /Size [" +
                             Repeat("2 ", inputs) + "] /Range [0 65535] /BitsPerSample 16";
    const auto function = Load("/FunctionType 0 " + grid, CornerSamples(inputs));
    ASSERT_TRUE(function);
    // The cast holds because the function has type 0. The counter keeps growing over calls, hence
    // the difference taken around each one.
    const auto& sampled = static_cast<const CPDF_SampledFunc&>(*function);

    uint32_t random = 99;
    for (int call = 0; call < 20; ++call) {
      Floats point(inputs);
      // The half step keeps each coordinate between 0.5 / 256 and 255.5 / 256, so no input falls
      // on a grid point and all corners count.
      for (float& x : point)
        x = (static_cast<float>((random = random * 69069 + 1) >> 24) + 0.5f) / 256;
      if (call == 0) point.assign(inputs, 0.5f);
      if (call == 1) point.assign(inputs, 1);  // a grid point

      const uint64_t reads_before = sampled.samples_read();
      const std::optional<Floats> found = Evaluate(*function, point);
      const uint64_t reads = sampled.samples_read() - reads_before;
      double expected = 0;
      if (inputs <= 8) {
        // A grid point needs one sample, and any other point here needs all 256 corners.
        EXPECT_EQ(reads, call == 1 ? 1 : 1u << inputs);
        for (uint32_t corner = 0; corner < (1u << inputs); ++corner) {
          double weight = 1;
          for (int i = 0; i < inputs; ++i) weight *= (corner >> i & 1) ? point[i] : 1 - point[i];
          expected += weight * CornerSample(corner);
        }
      } else {
        EXPECT_LE(reads, static_cast<uint64_t>(inputs) + 1);
        // Barycentric weights: 1 - f1, f1 - f2, ..., fm for the fractions in falling order.
        std::vector<int> order(inputs);
        for (int i = 0; i < inputs; ++i) order[i] = i;
        std::ranges::stable_sort(order, [&](int a, int b) { return point[a] > point[b]; });
        uint32_t corner = 0;
        float previous = 1;
        // The walk starts at corner 0 and adds the axis with the largest fraction first. With
        // fractions 0.7 and 0.2, corners 0, 1 and 3 weigh 0.3, 0.5 and 0.2. Equal fractions give
        // the corners between them a weight of 0, so the order of ties does not change the sum.
        for (const int axis : order) {
          expected += (previous - point[axis]) * CornerSample(corner);
          previous = point[axis];
          corner |= 1u << axis;
        }
        expected += previous * CornerSample(corner);
      }
      ASSERT_TRUE(found);
      EXPECT_NEAR(found->at(0), expected, 0.5) << call;
    }
  }
}

// What counts is how many inputs lie between grid points, not how many the function has: a point
// on a face of the cell is interpolated from the four corners of that face alone.
TEST_F(FunctionTest, SampledWithFewFractionsIsMultilinearWhateverItsInputs) {
  for (const int inputs : {8, 9, 16}) {
    SCOPED_TRACE(inputs);
    // 2^m corners, of which only the one past the first two inputs is not 0.
    std::string samples(size_t{2} << inputs, '\0');
    // Corner 3 has the bits of the first two inputs set, and its two bytes start at offset 6. With
    // both inputs at 0.5 it weighs 0.25, and its sample decodes to 1.
    samples[2 * 3] = samples[2 * 3 + 1] = '\xff';
    const auto function = Load("/FunctionType 0 /Domain [" + Repeat("0 1 ", inputs) + "] /Size [" +
                                   Repeat("2 ", inputs) + "] /Range [0 1] /BitsPerSample 16",
                               samples);
    ASSERT_TRUE(function);
    const auto& sampled = static_cast<const CPDF_SampledFunc&>(*function);
    Floats point(inputs, 0);
    point[0] = point[1] = 0.5;
    EXPECT_THAT(Evaluate(*function, point), Optional(ElementsAre(0.25)));
    EXPECT_EQ(sampled.samples_read(), 4u);
  }
}

TEST_F(FunctionTest, SampledStaysOnItsGrid) {
  const std::string common = "/FunctionType 0 /Range [0 255] /BitsPerSample 8 ";
  // Input 0 is encoded to 9 and clipped to the last index, 2; input 1 goes to -9 and is clipped to
  // 0. Size may be a bare number for a single input.
  const auto beyond = Load(common + "/Domain [0 1] /Size 3 /Encode [9 -9]", "abc");
  EXPECT_THAT(Evaluate(*beyond, {0}), Optional(ElementsAre('c')));
  EXPECT_THAT(Evaluate(*beyond, {1}), Optional(ElementsAre('a')));
  // A domain of no width cannot be scaled, so the input takes the low end of Encode, index 1.
  const auto empty = Load(common + "/Domain [1 1] /Size [3] /Encode [1 2]", "abc");
  EXPECT_THAT(Evaluate(*empty, {1}), Optional(ElementsAre('b')));
  // With one grid point per input the grid is a single sample, although a cell of 64 inputs would
  // have 2^64 corners.
  const auto many = Load(common + "/Domain [" + Repeat("0 1 ", 64) + "] /Size [" +
                             Repeat("1 ", 64) + "] /Encode [" + Repeat("0 1 ", 64) + "]",
                         "a");
  EXPECT_THAT(Evaluate(*many, Floats(64, 0.5)), Optional(ElementsAre('a')));

  // As a float, the last index rounds up to the size.
  constexpr int kSize = (1 << 24) + 4;
  // The last index, 2^24 + 3, is halfway between two floats and rounds to 2^24 + 4, one past the
  // grid. Its bit is the fourth from the top of the final byte, the only one set, so a result of 1
  // means that the right sample was read.
  const auto large = Load(
      "/FunctionType 0 /Domain [0 1] /Range [0 1] /BitsPerSample 1 /Size " + std::to_string(kSize),
      std::string(kSize / 8, '\0') + '\x10');
  EXPECT_THAT(Evaluate(*large, {1}), Optional(ElementsAre(1)));
}

TEST_F(FunctionTest, StitchingChoosesAndEncodesItsPiece) {
  // The pieces differ in their number of outputs. The result has as many as the larger one, and
  // the output that object 1 lacks is 0.
  const std::string text = Stitching(Constant("7 8") + " 1 0 R");
  EXPECT_THAT(Evaluate(*Load(text), {0.25}), Optional(ElementsAre(7, 8)));
  // An input equal to the bound belongs to the second piece and is encoded to 0.25. Further on,
  // 0.75 is halfway through that piece and becomes 0.625.
  EXPECT_THAT(Evaluate(*Load(text), {0.5}), Optional(ElementsAre(0.25, 0)));
  EXPECT_THAT(Evaluate(*Load(text), {0.75}), Optional(ElementsAre(0.625, 0)));
  // With the bound at the end of the domain the second piece has no width, and its input is the
  // low end of its Encode pair.
  EXPECT_THAT(Evaluate(*Load(Stitching("1 0 R 1 0 R", "1")), {1}), Optional(ElementsAre(0.25)));
  // The piece that is chosen fails, and its failure becomes that of the whole function.
  EXPECT_FALSE(Evaluate(*Load(Stitching("1 0 R 2 0 R")), {1}));

  pdf_->parser()->RaiseFileVersion(20);
  // Once the file version is raised to 20, an input equal to the bound belongs to the first piece
  // instead.
  EXPECT_THAT(Evaluate(*Load(text), {0.5}), Optional(ElementsAre(7, 8)));
}

// Each of `levels` stitching functions names the next `fan_out` times, and the last is `innermost`.
std::string FunctionTree(int levels, int fan_out, const std::string& innermost) {
  // The objects are numbered 1 to levels, and the innermost text must define object levels + 1
  // itself.
  std::string text;
  for (int i = 1; i <= levels; ++i) {
    text += std::to_string(i) + " 0 obj " +
            Stitching(Repeat(std::to_string(i + 1) + " 0 R ", fan_out)) + " endobj\n";
  }
  return text + innermost;
}

// A tree of functions costs its distinct objects, not its paths: each is loaded once, for all who
// name it, in one load or in many.
TEST_F(FunctionTest, StitchingLoadsEachSharedFunctionOnce) {
  struct Case {
    int levels, fan_out;
  };
  // The paths to the leaf number 16^5, 8^6 and 2^40, so a loader that followed each one would not
  // finish the last case.
  for (const auto [levels, fan_out] : {Case{5, 16}, Case{6, 8}, Case{40, 2}}) {
    SCOPED_TRACE(levels);
    const uint32_t leaf = levels + 1;
    const std::string sampled =
        StreamObject(leaf, "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size 4096 /BitsPerSample 8",
                     std::string(4096, 'a'));
    TestDocument pdf(FunctionTree(levels, fan_out, sampled));
    const PDF_SharedFunction root = PDF_LoadFunction(pdf.get(), pdf.Object(1));
    ASSERT_TRUE(root);
    EXPECT_THAT(Evaluate(*root, {1}), Optional(ElementsAre(FloatNear(97.0f / 255, 1e-6f))));
    const PDF_FunctionCache& cache = PDF_GetPageData(pdf.get())->functions();
    EXPECT_EQ(cache.builds(), size_t(levels) + 1);
    // The leaf is held by its referrers, the cache and this test.
    EXPECT_EQ(PDF_LoadFunction(pdf.get(), pdf.Object(leaf)).holders(), fan_out + 2);
    // A second load returns the very same function and builds nothing.
    EXPECT_EQ(PDF_LoadFunction(pdf.get(), pdf.Object(1)).get(), root.get());
    EXPECT_EQ(cache.builds(), size_t(levels) + 1);

    // Without page data, too.
    EXPECT_TRUE(PDF_LoadFunction(nullptr, pdf.Object(1)));
  }

  const auto loads = [](int levels, const std::string& innermost) {
    TestDocument pdf(
        FunctionTree(levels, 1, std::to_string(levels + 1) + " 0 obj " + innermost + " endobj"));
    return PDF_LoadFunction(pdf.get(), pdf.Object(1)) != nullptr;
  };
  // Depth is bounded: 60 levels load and 1000 do not. In the last chain object 4 names object 2
  // again, and this cycle is refused instead of being followed without end.
  EXPECT_TRUE(loads(60, Constant("1")));
  EXPECT_FALSE(loads(1000, Constant("1")));
  EXPECT_FALSE(loads(3, Stitching("2 0 R")));

  // The distinct functions below the outermost one bring up to 16 MiB of data.
  const auto pieces = [](int count) {
    std::string text, functions;
    for (int i = 0; i < count; ++i) {
      text += StreamObject(
          2 + i, "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size 65536 /BitsPerSample 8",
          std::string(65536, static_cast<char>(i)));
      functions += std::to_string(2 + i) + " 0 R ";
    }
    TestDocument pdf("1 0 obj " + Stitching(functions) + " endobj\n" + text);
    return PDF_LoadFunction(pdf.get(), pdf.Object(1)) != nullptr;
  };
  // 200 pieces of 64 KiB are 12.5 MiB, while 300 are 18.75 MiB.
  EXPECT_TRUE(pieces(200));
  EXPECT_FALSE(pieces(300));
}

// Whether a function loads depends on its own tree alone, not on which of its parts earlier loads
// left in the cache, nor on where it is first met.
TEST_F(FunctionTest, StitchingLoadsWhateverWasLoadedBefore) {
  std::string pieces_text, pieces;
  std::vector<uint32_t> piece_numbers;
  for (uint32_t i = 0; i < 300; ++i) {
    piece_numbers.push_back(2 + i);
    pieces_text += StreamObject(
        2 + i, "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size 65536 /BitsPerSample 8",
        std::string(65536, static_cast<char>(i)));
    pieces += std::to_string(2 + i) + " 0 R ";
  }
  // Each piece alone is well within what one load may bring; all of them below one are not.
  struct Case {
    std::string text;
    std::vector<uint32_t> valid, invalid;  // a chain of 70 holds 64 levels from object 8 on
  };
  // Objects 8 to 71 are 64 functions, the deepest chain that loads; from object 7 on there are 65.
  // The second case passes the limit on data instead of the one on depth.
  const Case cases[] = {
      {FunctionTree(70, 1, "71 0 obj " + Constant("1") + " endobj"), {8, 30, 71}, {1, 7}},
      {"1 0 obj " + Stitching(pieces) + " endobj\n" + pieces_text, piece_numbers, {1}},
  };
  for (const Case& c : cases) {
    for (const bool parts_first : {false, true}) {
      SCOPED_TRACE(parts_first);
      // Each order starts with a new document, and so with an empty cache.
      TestDocument pdf(c.text);
      const auto loads = [&](uint32_t number) {
        return PDF_LoadFunction(pdf.get(), pdf.Object(number)) != nullptr;
      };
      for (int round = 0; round < 2; ++round) {
        // With parts_first the valid functions load in round 0 and the invalid ones are tried in
        // round 1; without it the rounds swap. A refused load must therefore not spoil its parts,
        // and cached parts must not let a tree through.
        if (parts_first == (round == 0)) {
          for (const uint32_t number : c.valid) EXPECT_TRUE(loads(number)) << number;
        } else {
          for (const uint32_t number : c.invalid) EXPECT_FALSE(loads(number)) << number;
        }
      }
    }
  }
}

TEST_F(FunctionTest, ColourSpacesShareTheirTintTransform) {
  constexpr int kSpaces = 50;
  std::string text;
  for (int i = 2; i < 2 + kSpaces; ++i) {
    text += std::to_string(i) + " 0 obj [/Separation /Spot" + std::to_string(i) +
            " /DeviceGray 1 0 R] endobj\n";
  }
  TestDocument pdf(text + StreamObject(1,
                                       "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size 4096 "
                                       "/BitsPerSample 8",
                                       std::string(4096, 'a')));
  for (int i = 2; i < 2 + kSpaces; ++i) ASSERT_TRUE(PDF_GetColorSpace(pdf.get(), pdf.Object(i)));
  EXPECT_EQ(PDF_GetPageData(pdf.get())->functions().builds(), 1u);
  // The holders are the 50 colour spaces, the cache and the handle that this call returns.
  EXPECT_EQ(PDF_LoadFunction(pdf.get(), pdf.Object(1)).holders(), kSpaces + 2);
}

// The whole stream, of 21 MiB, is more than the RunLength decoder makes; the samples are not.
TEST_F(FunctionTest, LoadsOnlyTheDataItUses) {
  std::string runs;
  // In RunLength data a length byte of 0x81 repeats the next byte 257 - 129 = 128 times. The value
  // 0x33 is 51, and 51 / 255 is 0.2.
  for (int i = 0; i < (21 << 20) / 128; ++i) runs += "\x81\x33";
  const auto sampled = Load(
      "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Filter /RL", runs);
  ASSERT_TRUE(sampled);
  EXPECT_THAT(Evaluate(*sampled, {0}), Optional(ElementsAre(0.2f)));

  const std::string program = "{ 1 add }";
  // Trailing spaces count towards the limit: a program of exactly that many bytes loads, and one
  // more space refuses it.
  const std::string longest = program + std::string(kMaxPSProgramBytes - program.size(), ' ');
  EXPECT_TRUE(Load("/FunctionType 4 /Domain [0 1] /Range [0 2]", longest));
  EXPECT_FALSE(Load("/FunctionType 4 /Domain [0 1] /Range [0 2]", longest + " "));
}

// A piece whose samples alone are more than a tree may hold is refused before they are read, and
// that leaves it free to load on its own.
TEST_F(FunctionTest, StitchingRefusesAPieceBeyondItsDataBeforeItLoads) {
  constexpr int kSamples = (16 << 20) + 1;
  // Equal bytes deflate to very little, so the size of the samples is known from the dictionary
  // and not from the length of the stream.
  const std::vector<uint8_t> deflated = EncodeFlate(std::vector<uint8_t>(kSamples, 'a'));
  TestDocument pdf("1 0 obj " + Stitching("2 0 R") + " endobj\n" +
                   StreamObject(2,
                                "/FunctionType 0 /Domain [0 1] /Range [0 1] /BitsPerSample 8 "
                                "/Filter /FlateDecode /Size " +
                                    std::to_string(kSamples),
                                deflated));
  {
    // The document is built before the scope opens. A peak under 1 MiB rules out that the 16 MiB
    // of samples were decoded.
    const AllocationScope scope;
    EXPECT_FALSE(PDF_LoadFunction(pdf.get(), pdf.Object(1)));
    EXPECT_LT(scope.peak_bytes(), size_t{1} << 20);
  }
  // The limit applies to the functions below the outermost one, so this function may exceed it
  // when it is loaded directly.
  EXPECT_TRUE(PDF_LoadFunction(pdf.get(), pdf.Object(2)));
}

// One colour evaluates the function once, for the outputs that the alternate space takes, however
// many rows repeat it.
TEST_F(FunctionTest, TintTransformsComputeWhatTheirSpaceTakesOnce) {
  constexpr int kOutputs = 1000;
  std::string samples;
  // The first grid point has 0 for each output and the second has 255, so a tint of i / 255 gives
  // a sample value of i.
  for (int i = 0; i < 2 * kOutputs; ++i) samples += static_cast<char>(i < kOutputs ? 0 : 255);
  TestDocument pdf(
      "1 0 obj [/Separation /A /DeviceRGB 2 0 R] endobj\n" +
      StreamObject(2,
                   "/FunctionType 0 /Domain [0 1] /Size [2] /BitsPerSample 8 /Range [" +
                       Repeat("0 1 ", kOutputs) + "]",
                   samples));
  CPDF_ColorSpace* space = PDF_GetColorSpace(pdf.get(), pdf.Object(1));
  ASSERT_TRUE(space);
  // The returned handle ends with this statement. The reference stays valid because the cache and
  // the colour space still hold the function.
  const auto& function =
      static_cast<const CPDF_SampledFunc&>(*PDF_LoadFunction(pdf.get(), pdf.Object(2)));

  std::vector<uint8_t> row(256), bgr(3 * row.size());
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i);
  space->RowToBgr(bgr.data(), row.data(), 256, 256, 2, PDF_RenderIntent::kPerceptual, false);
  // Two samples for each output between grid points, and one at either end.
  EXPECT_EQ(function.samples_read(), 254u * 3 * 2 + 2 * 3);
  EXPECT_EQ(bgr[3 * 128], 128);
  // A repeated row and a tint of 1, which was the row's last value, are answered without reading
  // further samples.
  space->RowToBgr(bgr.data(), row.data(), 256, 256, 2, PDF_RenderIntent::kPerceptual, false);
  float r, g, b;
  EXPECT_TRUE(space->ToRgb(std::vector<float>{1}.data(), r, g, b, PDF_RenderIntent::kPerceptual));
  EXPECT_EQ(function.samples_read(), 254u * 3 * 2 + 2 * 3);
}

TEST_F(FunctionTest, CalculatorAnswersTheTopOfItsStack) {
  // For 5 and 2 the stack becomes 5 2 10 after mul, 10 3 after sub, and 7 10 3 at the end, of
  // which the top two are the outputs. A second operand of 0 leaves one value for two outputs, so
  // the call fails. The loop shows that such a failure does not disturb the next call.
  const auto function = Load("/FunctionType 4 /Domain [0 9 0 9] /Range [0 99 -9 9]",
                             "{ dup 0 eq { pop } { 2 copy mul 3 1 roll sub 7 3 1 roll } ifelse }");
  for (int repeat = 0; repeat < 2; ++repeat) {
    EXPECT_THAT(Evaluate(*function, {5, 2}), Optional(ElementsAre(10, 3)));
    EXPECT_FALSE(Evaluate(*function, {5, 0}));
  }
  EXPECT_THAT(Evaluate(*function, {5, 3}), Optional(ElementsAre(15, 2)));
}

TEST(CalculatorTest, RunsEveryOperator) {
  // Division by zero gives 0, and an operand missing from the stack counts as 0, so a lone 7 sub
  // gives -7. An unknown word such as ADD pushes 0. An if or ifelse without its blocks ends only
  // the block it stands in: 3 is not pushed, but 4 is. A full stack of 100 values drops what is
  // pushed beyond it.
  const std::pair<std::string, Floats> cases[] = {
      {"2 3 add 2 3 sub 2 3 mul 3 2 div", {5, -1, 6, 1.5}},
      {"10 3 idiv -7 2 idiv -7 2 mod 1 0 idiv 1 0 mod", {3, -3, -1, 0, 0}},
      {"-2 31 exp -1 idiv -2 31 exp -1 mod", {0x1p31, 0}},
      {"2 neg -2 abs 1.2 ceiling -1.2 floor 2.5 round -2.5 round", {-2, 2, 2, -2, 3, -3}},
      {"-2.7 truncate 2 32 exp truncate 2.7 cvi 2 32 exp cvi cvr", {-2, 0x1p32, 2, -0x1p31}},
      {"9 sqrt 30 sin 60 cos 2 3 exp 2.7182818 ln 100 log", {3, 0.5, 0.5, 8, 1, 2}},
      {"1 0 atan 0 -1 atan -1 0 atan", {90, 180, 270}},
      {"1 1 eq 1 1 ne 1 1 gt 1 1 ge 1 1 lt 1 1 le", {1, 0, 0, 1, 0, 1}},
      {"2 1 eq 2 1 ne 2 1 gt 2 1 ge 2 1 lt 2 1 le", {0, 1, 1, 1, 0, 0}},
      {"6 3 and 6 3 or 6 3 xor 0.5 not 3 not true false", {2, 7, 5, 1, 0, 1, 0}},
      {"1 4 bitshift -16 -2 bitshift 1 33 bitshift 5 -2 31 exp bitshift", {16, -4, 2, 5}},
      {"1 2 3 pop exch dup", {2, 1, 1}},
      {"5 6 7 2 copy 9 copy -1 copy", {5, 6, 7, 6, 7}},
      {"5 6 7 1 index 4 index -1 index", {5, 6, 7, 6}},
      {"0 1 2 3 3 1 roll", {0, 3, 1, 2}},
      {"1 2 3 3 -1000000 roll 0 5 roll 4 1 roll 3 -2 31 exp roll", {2, 3, 1}},
      {"1 {10} if 0 {11} if 0 {12} {13} ifelse 1 {1 {14} if} {15} ifelse {16}", {10, 13, 14}},
      {"1 {2 if 3} if 4 {5} ifelse 6", {2, 4}},
      {"7 sub", {-7}},
      {"7 exch ADD", {7, 0, 0}},
      {Repeat("1 ", 100) + "2 dup", Floats(100, 1)},
  };
  for (const auto& [body, expected] : cases) {
    PDF_PSProgram program;
    // The 99 after the closing brace is not part of the program, so it must not appear in any
    // result.
    ASSERT_TRUE(PDF_PSParse(CKV_ByteStringView("{" + body + "} 99").span(), program)) << body;
    PDF_PSStack stack;
    PDF_PSExecute(program.span(), stack);
    // Only the first count values belong to the stack. They are compared with a tolerance because
    // sines, logarithms and powers are not exact.
    EXPECT_THAT(Floats(stack.values.begin(), stack.values.begin() + stack.count),
                Pointwise(FloatNear(1e-5), expected))
        << body;
  }
}

}  // namespace
