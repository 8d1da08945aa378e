#!/usr/bin/python3
"""Makes NOTICES.txt from the licence texts in this tree and in Debian's copyright files."""
import re
import textwrap
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FONT_LICENCES = ROOT / "graphics/fonts/builtin/licences"


def copyright_file(package):
    return Path(f"/usr/share/doc/{package}/copyright").read_text()


def licence(package, name):
    """The text of the named licence in a package's machine-readable copyright file."""
    texts = re.findall(rf"^License: {re.escape(name)}\n((?:[ \t].*\n)+)", copyright_file(package),
                       re.M)
    return re.sub(r"^ \.$|^ ", "", max(texts, key=len), flags=re.M)


def adobe_cmap_notice():
    cmap = Path("/usr/share/poppler/cMap/Adobe-Japan1/Adobe-Japan1-UCS2").read_text()
    return "\n".join(re.findall(r"^%%Copyright: ?(?!-| -)(.*)$", cmap, re.M))


def font_metrics_notice():
    """The copyright lines of the metrics files from which the built-in fonts take their widths."""
    lines = {}
    for name in ("com", "cob", "cobo", "coo", "hv", "hvb", "hvbo", "hvo", "tir", "tib", "tibi",
                 "tii", "sy", "zd"):
        text = Path(f"/usr/share/enscript/afm/{name}.afm").read_text()
        for line in re.findall(r"^Comment (Copyright.*)$", text, re.M):
            line = " ".join(line.split())
            lines.setdefault(line.lower().replace(",", ""), line)
    return "\n".join(sorted(lines.values()))


SECTIONS = {
    "zlib": ["Copyright Jean-loup Gailly and Mark Adler.", licence("zlib1g", "Zlib")],
    "libpng": [licence("libpng16-16", "libpng")],
    "libjpeg-turbo": [
        "This software is based in part on the work of the Independent JPEG Group.\n"
        "Copyright Thomas G. Lane, Guido Vollbeding, D. R. Commander and other contributors.",
        *(licence("libjpeg62-turbo", name) for name in ("BSD-BY-LC-NE", "BSD-3-clause", "Zlib"))],
    "libtiff": ["Copyright 1988-1997 Sam Leffler. Copyright 1991-1997 Silicon Graphics, Inc.",
                licence("libtiff6", "Hylafax")],
    "Little CMS 2": ["Copyright 1998-2022 Marti Maria Saguer.", licence("liblcms2-2", "MIT")],
    "FreeType": ["Portions of this software are copyright 1996-2022 The FreeType Project\n"
                 "(www.freetype.org). All rights reserved.", licence("libfreetype6", "FTL")],
    "libwebp": [textwrap.dedent(part) for part in re.search(
        r"^Copyright:\n(.*?)^License:\n(.*?)(?:^\S|\Z)", copyright_file("libwebp7"),
        re.M | re.S).groups()],
    "The MinGW-w64 and GCC run-time libraries": [
        "libstdc++ and libgcc are used under the GCC Runtime Library Exception, version 3.1.\n"
        "The MinGW-w64 run-time and winpthreads are copyright the mingw-w64 project; parts are\n"
        "copyright 2010 Lockless Inc. and 1998-2001 Lucent Technologies.",
        *(licence("mingw-w64-common", name)
          for name in ("ZPL-2.1", "expat", "BSD-3-clause-Lockless", "Lucent"))],
    "Built-in fonts derived from TeX Gyre": [
        "Copyright 2006, 2009 B. Jackowski and J. M. Nowacki, on behalf of TeX users groups.",
        (FONT_LICENCES / "tex-gyre.txt").read_text()],
    "Built-in fonts derived from Symbola": [(FONT_LICENCES / "symbola.txt").read_text()],
    "Advance widths of the built-in fonts": [
        "The built-in fonts take their advance widths, and nothing else, from the metrics files of\n"
        "the standard 14 fonts that Debian's enscript package carries:", font_metrics_notice()],
    "Glyph names": [(FONT_LICENCES / "adobe-glyph-list.txt").read_text()],
    "Font encodings": [
        "Made from the X.Org encoding files, which are in the public domain, and from Python's\n"
        "mappings of code page 1252 and Mac OS Roman, which follow the Unicode Consortium's."],
    "Code-page tables (core/charset/tables)": [
        (ROOT / "core/charset/tables/LICENCE.txt").read_text()],
    "The CJK data package, made from Adobe's CMap files": [adobe_cmap_notice()],
}

text = "Tindervane.dll and KVPDFCJK.BIN contain the following work of others.\n"
for title, paragraphs in SECTIONS.items():
    text += f"\n\n{title}\n{'=' * len(title)}\n"
    text += "".join("\n" + paragraph.strip("\n") + "\n" for paragraph in paragraphs)
(ROOT / "NOTICES.txt").write_text(re.sub(r"[ \t]+$", "", text, flags=re.M))
