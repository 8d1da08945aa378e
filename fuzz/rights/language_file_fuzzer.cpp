// Takes the input as a language file, and looks up what the plug-in's dialogs and messages do.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "rights/lang/lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CXML_ElementPtr root = CXML_Element::Parse(data, size);
  LangLookupItem(root.get(), "", "Strings", u"46329", u"", "text");
  for (const char* group : {"", "Tindervane"}) {
    for (const char16_t* control : {u"0", u"17001"}) {
      const LangAttributes item = LangParseAllAttrib(
          LangLookupItem(root.get(), group, "Dialogs", u"17000", control, kLangAllAttributes));
      if (item.HasPlace() && (item.left < 0 || item.top < 0 || item.width < 1 || item.height < 1)) {
        std::abort();
      }
    }
  }
  return 0;
}
