#include "rights/lang/lookup.h"

#include <algorithm>
#include <optional>

#include "rights/lang/text_tools.h"

namespace {

constexpr char16_t kSeparator[] = u"|||";
constexpr const char* kPlaceAttributes[] = {"left", "top", "width", "height"};

const CXML_Element* FindChild(const CXML_Element* parent, auto matches) {
  for (int i = 0; parent && i < parent->CountChildren(); ++i) {
    const CXML_Element* child = parent->GetElement(i);
    if (child && matches(*child)) return child;
  }
  return nullptr;
}

CKV_WideString Attribute(const CXML_Element& element, CKV_ByteStringView name) {
  return LangUnescape(element.GetAttrValueOrEmpty(name));
}

CKV_WideString Describe(const CXML_Element& element, CKV_ByteStringView selector) {
  CKV_WideString text = Attribute(element, "text");
  const auto present = [&](const char* name) { return element.HasAttr(name); };
  if (!selector.EqualNoCase(kLangAllAttributes) ||
      !std::ranges::all_of(kPlaceAttributes, present)) {
    return text;
  }
  text += kSeparator;
  for (const char* name : kPlaceAttributes) text += Attribute(element, name) + kSeparator;
  return text;
}

std::optional<char16_t> EscapedUnit(CKV_WideStringView after_backslash) {
  if (after_backslash.IsEmpty()) return std::nullopt;
  switch (after_backslash[0]) {
    case u't': return u'\t';
    case u'n': return u'\n';
    case u'r': return u'\r';
    default: return std::nullopt;
  }
}

// Takes one field and its separator off the packed form.
int32_t TakeNumber(CKV_WideStringView& packed, int32_t minimum) {
  const std::optional<lang::Split> field = lang::SplitAt(packed, kSeparator);
  if (!field) return LangAttributes::kAbsent;
  packed = field->after;
  const int32_t number = lang::LeadingInteger(field->before);
  return !field->before.IsEmpty() && number >= minimum ? number : LangAttributes::kAbsent;
}

}  // namespace

CKV_WideString LangLookupItem(const CXML_Element* root, CKV_ByteStringView group,
                              CKV_ByteStringView section, CKV_WideStringView item_id,
                              CKV_WideStringView sub_item_id, CKV_ByteStringView selector) {
  if (section.IsEmpty() || item_id.IsEmpty()) return {};
  const CXML_Element* scope = group.IsEmpty() ? root : LangFindChildByTag(root, group);
  const CXML_Element* item = LangFindItemById(LangFindChildByTag(scope, section), item_id);
  if (!item) return {};
  if (sub_item_id.IsEmpty() || sub_item_id == u"0") return Describe(*item, selector);
  return LangFindSubItem(item, sub_item_id, selector);
}

// The parser's limit on nesting bounds the recursion.
CKV_WideString LangFindSubItem(const CXML_Element* item, CKV_WideStringView id,
                               CKV_ByteStringView selector) {
  if (const CXML_Element* sub_item = LangFindItemById(item, id)) {
    return sub_item->HasAttr("text") ? Describe(*sub_item, selector) : CKV_WideString();
  }
  CKV_WideString found;
  FindChild(item, [&](const CXML_Element& child) {
    found = LangFindSubItem(&child, id, selector);
    return !found.IsEmpty();
  });
  return found;
}

const CXML_Element* LangFindItemById(const CXML_Element* parent, CKV_WideStringView id) {
  return FindChild(parent, [&](const CXML_Element& child) {
    return child.GetAttrValueOrEmpty("id").EqualNoCase(id);
  });
}

const CXML_Element* LangFindChildByTag(const CXML_Element* parent, CKV_ByteStringView tag) {
  return FindChild(parent,
                   [&](const CXML_Element& child) { return child.GetTagName(false) == tag; });
}

CKV_WideString LangUnescape(CKV_WideStringView text) {
  CKV_WideString plain;
  plain.Reserve(text.GetLength());
  while (const std::optional<lang::Split> split = lang::SplitAt(text, u"\\")) {
    const std::optional<char16_t> unit = EscapedUnit(split->after);
    if (!unit) break;
    plain += split->before;
    plain += *unit;
    text = split->after.Mid(1);
  }
  plain += text;
  return plain;
}

LangAttributes LangParseAllAttrib(CKV_WideStringView packed) {
  const std::optional<lang::Split> text = lang::SplitAt(packed, kSeparator);
  if (!text) return {.text = packed};
  CKV_WideStringView rest = text->after;
  return {.text = text->before,
          .left = TakeNumber(rest, 0),
          .top = TakeNumber(rest, 0),
          .width = TakeNumber(rest, 1),
          .height = TakeNumber(rest, 1)};
}
