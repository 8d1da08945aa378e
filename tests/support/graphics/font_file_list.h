// A font enumerator over files in memory.
#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "core/streams/memory_stream.h"
#include "graphics/fonts/font_files.h"

class FontFileList : public IKV_FontEnumerator {
 public:
  void Add(std::vector<uint8_t> file) {
    // The stream is made over the stored element, not the parameter. A deque leaves its elements
    // in place when it grows at the end, so earlier buffers do not move.
    streams_.push_back(KV_CreateMemoryRead(files_.emplace_back(std::move(file))));
  }

  int32_t CountFiles() override { return static_cast<int32_t>(streams_.size()); }
  // The index is not checked, and the list keeps its hold on the stream.
  IKV_FileRead* GetFontFile(int32_t index) override { return streams_[index].get(); }

 private:
  // Declared before the streams, so that the buffers are destroyed after them.
  std::deque<std::vector<uint8_t>> files_;
  std::vector<KV_StreamPtr<IKV_FileRead>> streams_;
};
