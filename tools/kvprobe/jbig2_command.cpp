// kvprobe jbig2: the first page of a stand-alone file, as binary PBM.

#include "codec/jbig2/jbig2_module.h"
#include "codec/module_manager.h"
#include "core/streams/file_stream.h"
#include "tests/support/jbig2/pbm.h"
#include "tools/kvprobe/command.h"

namespace kvprobe {
namespace {

void WritePbm(const std::string& path, const JBig2_PageBuffer& page) {
  OutputFile out(path);
  // Each span is written as it comes, so the file gets them in the order in which the called
  // WritePbm makes them.
  jbig2_test::WritePbm(page, [&](std::span<const uint8_t> bytes) { out.Write(bytes); });
  out.Close();
}

void DecodeJbig2(const Arguments& arguments) {
  const auto file = KV_CreateFileRead(arguments.input.c_str());
  if (!file) throw Refusal("cannot read " + arguments.input);
  const std::unique_ptr<CCodec_ModuleManager> codecs(Codec_CreateModuleManager());
  JBig2_PageBuffer page;
  if (!codecs->GetJbig2Module()->DecodeFile(file.get(), page))
    throw Refusal("not a JBIG2 page that can be decoded");
  // Takes over page.data once decoding has succeeded, so that the pixels are released even if
  // WritePbm throws. `page` still points at them and must not be used after `pixels` is gone.
  const HeapPtr<uint8_t> pixels(page.data);
  WritePbm(arguments.output, page);
}

const Command kCommand("jbig2", "IN OUT", DecodeJbig2);

}  // namespace
}  // namespace kvprobe
