// The first byte holds the three options and a block size, the second says which allocation fails
// in a last run, and the rest is the document.
#include <cstdlib>
#include <string_view>

#include "core/xml/xml_element.h"
#include "tests/support/core/allocation.h"
#include "tests/support/core/xml_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const CXML_Parser::Options options = {.save_space_chars = (data[0] & 1) != 0,
                                        .keep_entity_refs = (data[0] & 2) != 0,
                                        .keep_line_breaks = (data[0] & 4) != 0};
  const size_t block_size = 1 + (data[0] >> 3);
  const std::string_view xml(reinterpret_cast<const char*>(data + 2), size - 2);
  size_t parsed = 0;
  const auto parse = [&] {
    return CXML_Element::Parse(xml.data(), xml.size(), options.save_space_chars, &parsed, nullptr,
                               options.keep_entity_refs, options.keep_line_breaks);
  };

  const CXML_ElementPtr whole = parse();
  if (parsed > xml.size()) std::abort();
  if (whole && DumpXml(whole.get()) != DumpXml(ParseXmlInBlocks(xml, block_size, options).get())) {
    std::abort();
  }

  const ScopedAllocationFailure failure(1 + data[1]);
  parse();
  if (failure.live_blocks() > 0) std::abort();
  return 0;
}
