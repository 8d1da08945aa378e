/*
 * Reads one stream's data in three ways, whole, by pulling blocks and by pushing pieces into the
 * filters, and reports each as a StreamReading. ToyCipher supplies the decryption for streams that
 * a parser reads through a handler. Its Encrypt and its contexts share Keystream, whose XOR undoes
 * itself when it starts from the same object and generation.
 */
#include "tests/support/pdf/stream_readers.h"

#include <algorithm>
#include <memory>

#include "pdf/filters/decode_bound.h"
#include "pdf/filters/filter_factory.h"
#include "pdf/filters/stream_filter.h"
#include "pdf/objects/stream_accessor.h"

namespace {

constexpr size_t kHeldBack = 16;

struct Keystream {
  Keystream(uint32_t object_number, uint32_t generation) : key(object_number * 16 + generation) {}
  // The key moves on with each byte, so bytes must pass once and in order. Object 1, generation 0
  // uses 16, 17, 18 and so on, wrapping within a byte.
  uint8_t Apply(uint8_t byte) { return byte ^ key++; }

  uint8_t key;
};

struct CipherContext {
  Keystream keystream;
  std::vector<uint8_t> plain;
};

}  // namespace

StreamReading ReadWhole(const CPDF_Stream* stream) {
  CPDF_StreamAccessor accessor;
  const bool loaded = accessor.LoadAllData(stream);
  return {{accessor.span().begin(), accessor.span().end()}, !loaded, accessor.is_cut()};
}

StreamReading ReadInBlocks(const CPDF_Stream* stream, size_t block_size, size_t limit) {
  const std::unique_ptr<CPDF_StreamFilter> reader = PDF_CreateFilterChain(stream);
  if (!reader) return {{}, true};
  std::vector<uint8_t> data, block(block_size);
  // A block that is not filled marks the end. `block_size` must be above 0, since a count of 0
  // would then equal it forever. The limit is tested between blocks, so the data may run past it
  // by less than a block.
  for (size_t count = block_size; count == block_size && data.size() < limit;) {
    count = reader->ReadBlock(block);
    data.insert(data.end(), block.begin(), block.begin() + count);
  }
  return {data, reader->HasError(), reader->IsCut()};
}

StreamReading FeedInPieces(const CPDF_Dictionary& dictionary, std::span<const uint8_t> raw,
                           size_t piece_size, size_t limit) {
  std::unique_ptr<CKV_DataFilter> chain;
  if (!PDF_CreateDecodeFilters(dictionary, chain) || !chain) return {{}, true};
  chain->LimitOutput(pdf::DecodeBound(raw.size()));
  CKV_BinaryBuffer output;
  std::vector<uint8_t> piece;
  while (output.span().size() < limit) {
    // The chain may still have input from the last piece to work through, so `piece` must not be
    // replaced until it is drained.
    if (!chain->IsInputDrained()) {
      chain->ResumeChain(output);
    } else if (!raw.empty()) {
      // A block of its own, so that a filter that keeps a pointer for too long is caught.
      piece = std::vector(raw.begin(), raw.begin() + std::min(piece_size, raw.size()));
      raw = raw.subspan(piece.size());
      chain->NotifyNewChunk();
      // Once `raw` is used up, the chain is finished instead, over again until it says that it is
      // done. Reaching the limit leaves the loop without finishing.
      chain->FeedChain(piece, output);
    } else if (chain->FinishChain(output)) {
      break;
    }
  }
  return {{output.span().begin(), output.span().end()}, chain->IsStopped(), chain->IsCut()};
}

std::vector<uint8_t> ToyCipher::Encrypt(std::vector<uint8_t> data, uint32_t object_number,
                                        uint32_t generation) {
  Keystream keystream(object_number, generation);
  for (uint8_t& byte : data) byte = keystream.Apply(byte);
  return data;
}

// The caller holds the context until DecryptFinish, which frees it. The count returns to 0 only
// when each start has had its finish.
void* ToyCipher::DecryptStart(uint32_t object_number, uint32_t generation) {
  ++open_contexts_;
  return new CipherContext{{object_number, generation}, {}};
}

bool ToyCipher::DecryptStream(void* context, std::span<const uint8_t> source,
                              CKV_BinaryBuffer& output) {
  auto& [keystream, plain] = *static_cast<CipherContext*>(context);
  for (const uint8_t byte : source) plain.push_back(keystream.Apply(byte));
  // All but the last 16 plain bytes go out: with 20 at hand 4 are ready, and with 10 none are.
  const size_t ready = plain.size() - std::min(plain.size(), kHeldBack);
  const bool appended = output.Append(std::span(plain).first(ready));
  plain.erase(plain.begin(), plain.begin() + ready);
  return appended;
}

bool ToyCipher::DecryptFinish(void* context, CKV_BinaryBuffer& output) {
  --open_contexts_;
  // The temporary owner frees the context after the append, whether or not that succeeds.
  return output.Append(std::unique_ptr<CipherContext>(static_cast<CipherContext*>(context))->plain);
}
