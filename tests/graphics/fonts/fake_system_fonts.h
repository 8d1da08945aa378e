// Installed fonts as GDI presents them: a request for an unknown family gets the first font.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/fonts/font_mapper.h"
#include "graphics/fonts/replacing_font_info.h"
#include "tests/graphics/fonts/font_testing.h"

// A handle is the address of an element of `installed`, so that vector must not grow or shrink
// while a handle is open: a reallocation would leave it dangling. Objects must come from new,
// since Release deletes them.
class FakeSystemFonts final : public CKV_ReplacingFontInfo {
 public:
  struct Installed {
    std::string family;
    int32_t charset;
    Bytes names;
    Bytes file;
    uint32_t offset;  // of a member of a collection
  };

  void Install(const test_font::Font& font, int32_t charset = 0) {
    installed.push_back(
        {font.family, charset, font.BuildTables()[FourCC("name")], font.Build(), 0});
  }

  // The PostScript name is the family without its spaces, plus PS: "MS PGothic" gives
  // "MSPGothicPS".
  void InstallFamily(const std::string& family, int32_t charset = 0) {
    std::string postscript_name = family + "PS";
    std::erase(postscript_name, ' ');
    Install({.family = family, .postscript_name = postscript_name}, charset);
  }

  // Members share the bytes of the whole collection and differ by offset; their name tables are
  // still the ones Install built from each member alone.
  void InstallCollection(const std::vector<test_font::Font>& members) {
    const Bytes file = test_font::AssembleCollection(members);
    for (size_t i = 0; i < members.size(); ++i) {
      Install(members[i]);
      installed.back().file = file;
      installed.back().offset = test_font::MemberOffset(file, i);
    }
  }

  void Release() override {
    EXPECT_EQ(open_fonts_, 0);
    delete this;
  }

  void DeleteFont(KV_FontHandle) override { --open_fonts_; }

  // A tag that is not served leaves `data` empty and gives 0. An empty buffer only asks for the
  // size; otherwise the copy is cut to fit, so 100 bytes of data and a buffer of 12 return 12.
  uint32_t GetFontData(KV_FontHandle handle, uint32_t tag, std::span<uint8_t> buffer) override {
    const Installed& font = *static_cast<Installed*>(handle);
    std::span<const uint8_t> data;
    if (tag == 0) data = std::span(font.file).subspan(font.offset);
    if (tag == FourCC("name")) data = font.names;
    if (tag == FourCC("ttcf") && font.offset != 0) data = font.file;
    if (buffer.empty()) return static_cast<uint32_t>(data.size());
    data = data.first(std::min(data.size(), buffer.size()));
    std::ranges::copy(data, buffer.begin());
    return static_cast<uint32_t>(data.size());
  }

  bool GetFaceName(KV_FontHandle handle, CKV_ByteString* name) override {
    *name = static_cast<Installed*>(handle)->family.c_str();
    return true;
  }

  bool GetFontCharset(KV_FontHandle handle, int32_t* charset) override {
    *charset = static_cast<Installed*>(handle)->charset;
    return true;
  }

  std::vector<Installed> installed;
  std::vector<std::string> requests;  // "name weight [italic] charset pitch"
  int32_t ansi_code_page = 1252;
  int enumerations = 0;

 private:
  void EnumFamilies() override {
    ++enumerations;
    for (const Installed& font : installed) {
      mapper()->AddInstalledFont(font.family.c_str(), font.charset);
    }
    // Drops what was requested up to the end of the listing, so the log holds later requests only.
    requests.clear();
  }

  KV_FontHandle CreateNearestFont(const Request& request) override {
    const std::string name = request.face_name.c_str();
    requests.push_back(name + " " + std::to_string(request.weight) +
                       (request.italic ? " italic " : " ") + std::to_string(request.charset) + " " +
                       std::to_string(request.pitch_family));
    if (installed.empty()) return nullptr;
    // Raised only when a handle is given out, so that it is back at zero by Release.
    ++open_fonts_;
    // Names are compared exactly, case included. Any other name gets the first element, so a
    // caller has to ask GetFaceName what it received.
    const auto found = std::ranges::find(installed, name, &Installed::family);
    return found == installed.end() ? &installed.front() : &*found;
  }

  int32_t GetAnsiCodePage() override { return ansi_code_page; }

  int open_fonts_ = 0;
};
