/*
 * Reduces true-colour pixels to 8-bit indices in two passes over the source. The first counts all
 * its pixels by a 12-bit key, sorts the keys by count and derives both the palette and a table
 * from key to index. The second looks up that table for the requested rectangle only, so the
 * source must return the same pixels both times. A convert hook in the graphics module, when there
 * is one, does the whole job instead.
 */
#include "graphics/dib/quantizer.h"

#include <algorithm>
#include <array>
#include <memory>

#include "graphics/dib/pixel_rows.h"
#include "graphics/dib/row_transfer.h"
#include "graphics/graphics_module.h"

namespace {

// A key is a colour's top four bits of red, green and blue.
constexpr int kKeyCount = 1 << 12;

// Alpha and the low four bits of each channel are dropped: 0xFFFF8040 gives 0xF84.
constexpr uint32_t KeyOf(uint32_t argb) {
  return (argb >> 12 & 0xF00) | (argb >> 8 & 0xF0) | (argb >> 4 & 0xF);
}

// Key 0xF84 comes back as red 0xF0, green 0x80 and blue 0x40, so pure white turns into 0xF0F0F0.
constexpr uint32_t ColorOf(uint32_t key) {
  return KV_MakeArgb(255, key >> 4 & 0xF0, key & 0xF0, key << 4 & 0xF0);
}

int SquaredDistance(uint32_t first, uint32_t second) {
  const KV_ArgbParts a = KV_SplitArgb(first);
  const KV_ArgbParts b = KV_SplitArgb(second);
  const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

class CKV_PaletteBuilder : public CKV_Object {
 public:
  // Works once per object, since the counts and distinct_ are only added to and not reset.
  template <typename Reader>
  bool Build(const CKV_DIBSource& source, Reader read) {
    if (!CountKeys(source, read)) return false;
    SortByCount(0, distinct_ - 1);
    AssignIndices();
    return true;
  }

  const graphics::ColorTable& palette() const { return palette_; }
  uint8_t IndexOf(uint32_t argb) const { return index_of_key_[KeyOf(argb)]; }

 private:
  struct Bucket {
    uint32_t count = 0;
    uint32_t key = 0;
  };

  // Leaves the keys that occur at the front, in order.
  template <typename Reader>
  bool CountKeys(const CKV_DIBSource& source, Reader read) {
    const int width = source.width();
    for (int y = 0; y < source.height(); ++y) {
      const uint8_t* row = source.GetScanline(y);
      if (!row) return false;
      for (int x = 0; x < width; ++x) ++buckets_[KeyOf(read(row, x))].count;
    }
    // Compacts in place: distinct_ never passes key, so a bucket is read before it can be
    // overwritten. What remains from distinct_ on is stale and is not read again.
    for (uint32_t key = 0; key < kKeyCount; ++key) {
      if (buckets_[key].count != 0) buckets_[distinct_++] = {buckets_[key].count, key};
    }
    return true;
  }

  // Not std::sort: the order of equal counts decides the palette, which must be the same
  // everywhere. Recursing into the smaller side keeps the stack shallow.
  void SortByCount(int low, int high) {
    while (low < high) {
      const int pivot = Partition(low, high);
      if (pivot - low < high - pivot) {
        SortByCount(low, pivot - 1);
        low = pivot + 1;
      } else {
        SortByCount(pivot + 1, high);
        high = pivot - 1;
      }
    }
  }

  // Copies the first bucket out as the pivot, which leaves a hole that is filled from alternate
  // ends until low and high meet. Counts 5, 9, 2: the 2 moves to the front, the 9 to the back, and
  // the 5 lands at index 1.
  int Partition(int low, int high) {
    const Bucket pivot = buckets_[low];
    while (low < high) {
      while (low < high && buckets_[high].count >= pivot.count) --high;
      if (low < high) buckets_[low++] = buckets_[high];
      while (low < high && buckets_[low].count <= pivot.count) ++low;
      if (low < high) buckets_[high--] = buckets_[low];
    }
    buckets_[low] = pivot;
    return low;
  }

  // The commonest keys fill the palette; the others take the nearest entry.
  void AssignIndices() {
    // With fewer than 256 distinct keys, the entries left over stay opaque black.
    palette_.fill(graphics::kOpaque);
    for (int rank = 0; rank < distinct_; ++rank) {
      const uint32_t key = buckets_[distinct_ - 1 - rank].key;
      if (rank < CKV_DIBSource::kMaxPaletteSize) {
        palette_[rank] = ColorOf(key);
        index_of_key_[key] = static_cast<uint8_t>(rank);
      } else {
        // Reached only after 256 ranks are placed, so the search sees a full palette.
        index_of_key_[key] = NearestEntry(ColorOf(key));
      }
    }
  }

  // The first of equal distances wins, so a tie goes to the commoner colour.
  uint8_t NearestEntry(uint32_t color) const {
    const auto distance = [color](uint32_t entry) { return SquaredDistance(entry, color); };
    return static_cast<uint8_t>(std::ranges::min_element(palette_, {}, distance) -
                                palette_.begin());
  }

  std::array<Bucket, kKeyCount> buckets_;
  int distinct_ = 0;
  graphics::ColorTable palette_{};
  std::array<uint8_t, kKeyCount> index_of_key_{};
};

template <typename Reader>
bool Quantize(const graphics::RowTransfer& rows, Reader read, uint32_t* palette) {
  const auto builder = std::make_unique<CKV_PaletteBuilder>();
  if (!builder || !builder->Build(*rows.source, read)) return false;
  // Written only once the build has succeeded, but it stays written if the rows then fail.
  std::ranges::copy(builder->palette(), palette);
  const auto read_index = [read, &indices = *builder](const uint8_t* row, int x) {
    return indices.IndexOf(read(row, x));
  };
  return rows.Write(read_index, graphics::PixelLayout::kOneByte);
}

}  // namespace

bool KV_QuantizeToPalette(uint8_t* dest, int dest_pitch, int width, int height,
                          const CKV_DIBSource* source, int left, int top, uint32_t* palette) {
  const graphics::RowTransfer rows{dest, dest_pitch, width, height, source, left, top};
  if (!rows.IsValid(8) || source->bpp() < 24) return false;
  const CKV_GraphicsModule* module = KV_GetGraphicsModule();
  if (const KV_ConvertHook hook = module ? module->convert_hook() : nullptr) {
    return hook(dest, dest_pitch, width, height, source->GetBuffer(), left, top, source->width(),
                source->height(), source->bpp(), palette) != 0;
  }
  return source->bpp() == 24 ? Quantize(rows, graphics::DirectReader<3>{}, palette)
                             : Quantize(rows, graphics::DirectReader<4>{}, palette);
}
