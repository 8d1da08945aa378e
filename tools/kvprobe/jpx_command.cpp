// Decodes a JPEG 2000 codestream or file into one PGX file per channel.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/jpx/jpx_file.h"
#include "tools/kvprobe/command.h"

namespace kvprobe {
namespace {

using Id = JpxLib_PropertyId;

// The limit for all planes together, 1 GiB.
constexpr uint64_t kMaxImageBytes = uint64_t{1} << 30;

struct Plane {
  std::string header;
  size_t width = 0;
  size_t sample_size = 0;
  std::vector<uint8_t> bytes;
};

void Check(int32_t result, const char* step) {
  if (result != kJpxOk) throw Refusal(std::string(step) + " failed with " + std::to_string(result));
}

std::vector<Plane> MakePlanes(const jpx_test::JpxFile& file) {
  std::vector<Plane> planes(file.Get(Id::kComponents));
  int channel = 0;
  for (Plane& plane : planes) {
    // Captures `channel` by reference, so it asks about the current plane as long as ++channel
    // stays at the end of the loop.
    const auto get = [&](Id id) { return file.Get(id, channel); };
    plane.width = get(Id::kWidth);
    plane.sample_size = jpx_test::SampleBytes(get(Id::kDepth));
    // An unsigned 8-bit plane of 640 by 480 gets "PG ML + 8 640 480". ML says that the high byte
    // comes first, which agrees with the kBigEndianOutput option set in Run.
    plane.header = get(Id::kSigned) ? "PG ML -" : "PG ML +";
    for (const Id id : {Id::kDepth, Id::kWidth, Id::kHeight})
      plane.header.append(" ").append(std::to_string(get(id)));
    plane.header += '\n';
    const uint64_t samples = plane.width * get(Id::kHeight);
    // Dividing the limit avoids a product that could overflow. Each plane gets an equal share:
    // with three planes of one-byte samples, 2^30 / 3 = 357913941 samples.
    if (samples > kMaxImageBytes / plane.sample_size / planes.size())
      throw Refusal("the image is too large");
    plane.bytes.resize(samples * plane.sample_size);
    ++channel;
  }
  return planes;
}

void Run(const Arguments& arguments) {
  const std::vector<uint8_t> data = ReadFile(arguments.input);
  const jpx_test::JpxFile file(data);
  Check(file.open_result(), "opening");
  for (const Id id : {Id::kWideSamples, Id::kBigEndianOutput}) Check(file.Set(id, 1), "an option");
  if (!arguments.options.empty())
    Check(file.Set(Id::kDownScale, std::strtoul(arguments.options[0].c_str(), nullptr, 10)),
          "scaling");

  std::vector<Plane> planes = MakePlanes(file);
  const auto store = [&](const uint8_t* samples, int channel, size_t row, size_t column,
                         size_t count) {
    // Copies a run of samples to its place in the plane. With a width of 100 and 2-byte samples,
    // row 3, column 5 starts at byte (300 + 5) * 2 = 610.
    Plane& plane = planes[channel];
    std::copy_n(samples, count * plane.sample_size,
                &plane.bytes[(row * plane.width + column) * plane.sample_size]);
    return 0;
  };
  Check(file.Decode({}, store), "decoding");

  // No file is opened until decoding has succeeded. Output "a" with two channels gives a_0.pgx and
  // a_1.pgx.
  for (size_t channel = 0; channel < planes.size(); ++channel) {
    OutputFile out(arguments.output + "_" + std::to_string(channel) + ".pgx");
    out.Write(planes[channel].header);
    out.Write(planes[channel].bytes);
    out.Close();
  }
}

const Command kCommand("jpx", "IN OUT [SCALE]", Run);

}  // namespace
}  // namespace kvprobe
