// Creates a bitmap and runs a series of conversions and stretches on it, with hostile sizes.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/dib/stretch_job.h"
#include "tests/support/core/allocation.h"
#include "tests/support/graphics/bitmaps.h"
#include "tests/support/graphics/fake_icc.h"

namespace {

// The script refuses sizes whose pixels would pass this, at 4 bytes a pixel; below it the library
// allocates what is asked for, so that its own limits are what the fuzzer tests. Work follows the
// pixels made, and a script makes several bitmaps of this size, so the bound is what keeps a run
// under the time-out with the sanitizers: 4 Mi samples, as much as a hostile file may ask for.
constexpr int64_t kMaxDeclaredBytes = 4 << 20;
constexpr int kMaxOperations = 6;

bool IsAffordable(int64_t width, int64_t height, int64_t bytes_per_pixel = 4) {
  const int64_t pixels = kMaxDeclaredBytes / bytes_per_pixel;
  width = std::abs(width);
  height = std::abs(height);
  return width <= pixels && height <= pixels && width * height <= pixels;
}

class Script {
 public:
  Script(const uint8_t* data, size_t size) : input_(data, size) {}

  void Run() {
    bitmap_ = Flag() ? OwnBitmap() : BorrowingBitmap();
    for (int i = 0; bitmap_ && i < kMaxOperations && input_.remaining_bytes() > 0; ++i) Step();
  }

 private:
  bool Flag() { return input_.ConsumeBool(); }
  int Below(int limit) { return input_.ConsumeIntegralInRange(0, limit - 1); }
  int Size() { return Below(8) == 7 ? input_.ConsumeIntegral<int>() : 63 - Below(96); }
  KV_DIBChannel Channel() { return static_cast<KV_DIBChannel>(Below(10)); }
  CKV_Rect Rect() { return {Size(), Size(), Size(), Size()}; }

  const CKV_Rect* Clip() {
    clip_ = Rect();
    return Flag() ? &clip_ : nullptr;
  }

  BitmapKind Kind() {
    static const std::vector<BitmapKind> kinds = AllBitmapKinds();
    if (Below(32) == 31) return {static_cast<KV_DIBFormat>(input_.ConsumeIntegral<uint16_t>())};
    return kinds[Below(static_cast<int>(kinds.size()))];
  }

  void* Transform() {
    transform_ = {1 + Below(4), 1 + Below(4)};
    return Flag() ? &transform_ : nullptr;
  }

  std::unique_ptr<CKV_DIBitmap> OwnBitmap() {
    const int width = Size(), height = Size();
    const BitmapKind kind = Kind();
    return IsAffordable(width, height) ? NoiseBitmap(width, height, kind) : nullptr;
  }

  // Without padding or spare bytes, so that any read past a pixel shows.
  std::unique_ptr<CKV_DIBitmap> BorrowingBitmap() {
    const int width = 1 + Below(40), height = 1 + Below(8);
    const KV_DIBFormat format = Kind().format;
    const auto pitch = static_cast<uint32_t>(KV_RowBytes(width, KV_BitsPerPixel(format)));
    borrowed_ = std::vector<uint8_t>(pitch * height, input_.ConsumeIntegral<uint8_t>());
    auto bitmap = std::make_unique<CKV_DIBitmap>();
    if (bitmap) bitmap->Create(width, height, format, borrowed_.data(), pitch);
    return bitmap;
  }

  void Replace(std::unique_ptr<CKV_DIBitmap> result) {
    if (result) bitmap_ = std::move(result);
  }

  void Step() {
    const std::unique_ptr<CKV_DIBitmap> other = Below(4) == 3 ? OwnBitmap() : nullptr;
    const CKV_DIBSource* source = other ? other.get() : bitmap_.get();
    switch (Below(11)) {
      case 0: return Replace(bitmap_->Clone(Clip()));
      case 1: return Replace(bitmap_->ExtractAlphaMask(Clip()));
      case 2: return Replace(bitmap_->CloneToFormat(Kind().format, Clip(), Transform()));
      case 3: {
        const int width = Size(), height = Size(), flags = Below(0x1000);
        const CKV_Rect* clip = Clip();
        if (IsAffordable(width, height)) Replace(bitmap_->StretchTo(width, height, flags, clip));
        return;
      }
      case 4: return StretchInSteps();
      case 5: bitmap_->ChangeFormat(Kind().format, Transform()); return;
      case 6: bitmap_->FillChannel(Channel(), Size()); return;
      case 7:
        bitmap_->CopyChannel(Channel(), Flag() ? source : bitmap_->alpha_mask(), Channel());
        return;
      case 8: bitmap_->AssignAlphaMask(Flag() ? source : nullptr, Clip()); return;
      case 9:
        bitmap_->SetPaletteArgb(Size(), input_.ConsumeIntegral<uint32_t>());
        return bitmap_->FillWithColor(bitmap_->GetPaletteArgb(Size()));
      default: {
        const int width = Size(), height = Size();
        const KV_DIBFormat format = Kind().format;
        const int pitch = Size();
        if (IsAffordable(width, height) && IsAffordable(pitch, height, 1))
          bitmap_->Create(width, height, format, nullptr, static_cast<uint32_t>(pitch));
      }
    }
  }

  void StretchInSteps() {
    CKV_BitmapStorer storer;
    CKV_StretchJob job;
    CKV_Pause pause;
    const int width = Size(), height = Size();
    const CKV_Rect clip = Rect();
    const int flags = Below(0x1000);
    // The job composes rows as wide as the clip, wherever it lies.
    const int64_t clip_width = int64_t{clip.right} - clip.left;
    const int64_t clip_height = int64_t{clip.bottom} - clip.top;
    if (!IsAffordable(width, height) || !IsAffordable(clip_width, clip_height)) return;
    job.Start(&storer, bitmap_.get(), width, height, clip, flags);
    while (job.Continue(&pause) == KV_StretchStatus::kToBeContinued) {
    }
    Replace(storer.Detach());
  }

  FuzzedDataProvider input_;
  std::vector<uint8_t> borrowed_;
  std::unique_ptr<CKV_DIBitmap> bitmap_;
  CKV_Rect clip_;
  FakeTransform transform_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ScopedFakeIccModule icc;
  const ScopedPausableStretching pausable;
  const AllocationScope scope;
  Script(data, size).Run();
  if (scope.live_blocks() != 0) std::abort();
  return 0;
}
