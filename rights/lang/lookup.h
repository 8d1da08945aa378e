// Finds texts and positions in the element tree of a language file:
//
//   <Language>
//     <Strings><String id="46329" text="..."/></Strings>
//     <Dialogs>
//       <Dialog id="17000">
//         <Control id="17007" text="..." left="0" top="24" width="90" height="16"/>
//       </Dialog>
//     </Dialogs>
//     <Tindervane> a group, with sections of its own </Tindervane>
//   </Language>
//
// Only the sections and groups have fixed names. The first match wins everywhere, any element may
// be null, and what is not found is the empty text.
#pragma once

#include <cstdint>

#include "core/strings/wide_string.h"
#include "core/xml/xml_element.h"

// The selector that asks for the packed form "text|||left|||top|||width|||height|||" of an item
// that has all of them. Any other selector gives the text alone.
inline constexpr char kLangAllAttributes[] = "All Attrib";

// An empty group means the root's own sections. A sub-item id that is empty or "0" means the item
// itself.
CKV_WideString LangLookupItem(const CXML_Element* root, CKV_ByteStringView group,
                              CKV_ByteStringView section, CKV_WideStringView item_id,
                              CKV_WideStringView sub_item_id, CKV_ByteStringView selector);

// Searches the item's children, and failing those their subtrees.
CKV_WideString LangFindSubItem(const CXML_Element* item, CKV_WideStringView id,
                               CKV_ByteStringView selector);

const CXML_Element* LangFindItemById(const CXML_Element* parent, CKV_WideStringView id);
const CXML_Element* LangFindChildByTag(const CXML_Element* parent, CKV_ByteStringView tag);

// Resolves \t, \n and \r, up to the first backslash that begins none of them.
CKV_WideString LangUnescape(CKV_WideStringView text);

// A window's text, and its place in pixels at 96 dots per inch.
struct LangAttributes {
  static constexpr int32_t kAbsent = -1;

  bool HasPlace() const {
    return left != kAbsent && top != kAbsent && width != kAbsent && height != kAbsent;
  }

  CKV_WideString text;
  int32_t left = kAbsent;
  int32_t top = kAbsent;
  int32_t width = kAbsent;
  int32_t height = kAbsent;
};

// Takes the packed form, or a text alone. A negative position or an empty size is absent.
LangAttributes LangParseAllAttrib(CKV_WideStringView packed);
