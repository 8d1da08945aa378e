// kvprobe jbig2: the first page of a stand-alone file, as binary PBM.

#include "codec/jbig2/jbig2_module.h"
#include "codec/module_manager.h"
#include "core/numeric.h"
#include "core/streams/file_stream.h"
#include "tools/kvprobe/command.h"

namespace kvprobe {
namespace {

void WritePbm(const std::string& path, const JBig2_PageBuffer& page) {
  OutputFile out(path);
  out.Write("P4\n" + std::to_string(page.width) + ' ' + std::to_string(page.height) + '\n');
  const size_t row_size = CeilDiv(page.width, 8);
  for (size_t y = 0; std::cmp_less(y, page.height); ++y) {
    const uint8_t* row = page.data + y * page.pitch;
    out.Write({row, row_size});
  }
  out.Close();
}

void DecodeJbig2(const Arguments& arguments) {
  const auto file = KV_CreateFileRead(arguments.input.c_str());
  if (!file) throw Refusal("cannot read " + arguments.input);
  const std::unique_ptr<CCodec_ModuleManager> codecs(Codec_CreateModuleManager());
  JBig2_PageBuffer page;
  if (!codecs->GetJbig2Module()->DecodeFile(file.get(), page))
    throw Refusal("not a JBIG2 page that can be decoded");
  const HeapPtr<uint8_t> pixels(page.data);
  WritePbm(arguments.output, page);
}

const Command kCommand("jbig2", "IN OUT", DecodeJbig2);

}  // namespace
}  // namespace kvprobe
