#!/usr/bin/python3
"""Makes the encoding tables and the glyph list in pdf/font/tables.

The sources are Debian's aglfn (glyph names) and xfonts-encodings (Standard, Symbol and Dingbats),
Python's code pages (WinAnsi and MacRoman), and ISO 32000-1, Annex D (PDFDoc and MacExpert).
"""
import gzip
import re
import string
import textwrap
from pathlib import Path

OUTPUT = Path(__file__).resolve().parents[2] / "pdf/font/tables"
GLYPH_LISTS = Path("/usr/share/aglfn")
X11_ENCODINGS = Path("/usr/share/fonts/X11/encodings")

# A number is the code, in octal, of the name after it; other names follow on.
PDF_DOC = """
    030 breve caron circumflex dotaccent hungarumlaut ogonek ring tilde 200 bullet dagger daggerdbl
    ellipsis emdash endash florin fraction guilsinglleft guilsinglright minus perthousand
    quotedblbase quotedblleft quotedblright quoteleft quoteright quotesinglbase trademark fi fl
    Lslash OE Scaron Ydieresis Zcaron dotlessi lslash oe scaron zcaron 240 Euro"""
MAC_EXPERT = f"""
    040 space exclamsmall Hungarumlautsmall centoldstyle dollaroldstyle dollarsuperior
    ampersandsmall Acutesmall parenleftsuperior parenrightsuperior twodotenleader onedotenleader
    comma hyphen period fraction zerooldstyle oneoldstyle twooldstyle threeoldstyle fouroldstyle
    fiveoldstyle sixoldstyle sevenoldstyle eightoldstyle nineoldstyle colon semicolon
    075 threequartersemdash 077 questionsmall 104 Ethsmall 107 onequarter onehalf threequarters
    oneeighth threeeighths fiveeighths seveneighths onethird twothirds 126 ff fi fl ffi ffl
    parenleftinferior 135 parenrightinferior Circumflexsmall hypheninferior Gravesmall
    {" ".join(letter + "small" for letter in string.ascii_uppercase)}
    colonmonetary onefitted rupiah Tildesmall 201 asuperior centsuperior 207 Aacutesmall Agravesmall
    Acircumflexsmall Adieresissmall Atildesmall Aringsmall Ccedillasmall Eacutesmall Egravesmall
    Ecircumflexsmall Edieresissmall Iacutesmall Igravesmall Icircumflexsmall Idieresissmall
    Ntildesmall Oacutesmall Ogravesmall Ocircumflexsmall Odieresissmall Otildesmall Uacutesmall
    Ugravesmall Ucircumflexsmall Udieresissmall 241 eightsuperior fourinferior threeinferior
    sixinferior eightinferior seveninferior Scaronsmall 251 centinferior twoinferior
    254 Dieresissmall 256 Caronsmall osuperior fiveinferior 262 commainferior periodinferior
    Yacutesmall 266 dollarinferior 271 Thornsmall 273 nineinferior zeroinferior Zcaronsmall AEsmall
    Oslashsmall questiondownsmall oneinferior Lslashsmall 311 Cedillasmall 317 OEsmall figuredash
    hyphensuperior 326 exclamdownsmall 330 Ydieresissmall 332 onesuperior twosuperior threesuperior
    foursuperior fivesuperior sixsuperior sevensuperior ninesuperior zerosuperior 344 esuperior
    rsuperior tsuperior 351 isuperior ssuperior dsuperior 361 lsuperior Ogoneksmall Brevesmall
    Macronsmall bsuperior nsuperior msuperior commasuperior periodsuperior Dotaccentsmall Ringsmall"""

# The glyphs of Mac OS Roman that MacRomanEncoding lacks. They have names here, but no text.
MAC_OS_ONLY = (0xAD, 0xB0, 0xB2, 0xB3, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBD, 0xC3, 0xC5, 0xC6, 0xD7, 0xF0)


def glyph_list(name):
    """The names that stand for one character."""
    rows = re.findall(r"^(\w+);(\w{4})$", (GLYPH_LISTS / name).read_text(), re.M)
    return {glyph: int(value, 16) for glyph, value in rows}


DINGBATS = glyph_list("zapfdingbats.txt")
VALUES = glyph_list("glyphlist.txt") | DINGBATS


def listed(text):
    names = {}
    for word in text.split():
        if word.isdigit():
            code = int(word, 8)
        else:
            names[code] = word
            code += 1
    return names


def x11(name):
    text = gzip.decompress((X11_ENCODINGS / f"{name}.enc.gz").read_bytes()).decode()
    rows = re.findall(r"^(\d+) (\w+)$", text.split("ENDMAPPING")[0], re.M)
    return {int(code): glyph for code, glyph in rows}


def code_page(codec):
    rows = re.findall(r"^(\w{4});(\w+);", (GLYPH_LISTS / "aglfn.txt").read_text(), re.M)
    names = {chr(int(value, 16)): glyph for value, glyph in rows}
    names |= {chr(VALUES[glyph]): glyph
              for glyph in "onesuperior twosuperior threesuperior fi fl apple".split()}
    names |= {"\xa0": "space", "\xad": "hyphen", "\u03a9": "Omega"}
    characters = {code: bytes([code]).decode(codec, "ignore") for code in range(32, 256)}
    return {code: names[c] for code, c in characters.items() if c in names}


def encodings():
    """Yields each encoding's identifier, its names, and where its text departs from the names'."""
    yield "WinAnsi", dict.fromkeys(range(32, 256), "bullet") | code_page("cp1252"), {}
    yield "MacRoman", code_page("mac_roman") | {0xDB: "currency"}, dict.fromkeys(MAC_OS_ONLY, 0)
    yield "MacExpert", dict.fromkeys(range(32, 256), "NULL") | listed(MAC_EXPERT), {}
    yield "Standard", x11("adobe-standard"), {}
    yield "Symbol", x11("adobe-symbol") | {0xA0: "Euro"}, {0x66: 0x03D5, 0x6A: 0x03C6}

    # The font's ornamental brackets, which are in the order of their Unicode block.
    brackets = {0x80 + value - 0x2768: glyph for glyph, value in DINGBATS.items()
                if 0x2768 <= value <= 0x2775}
    yield "ZapfDingbats", x11("adobe-dingbats") | brackets, dict.fromkeys(brackets, 0)

    latin1 = code_page("latin-1")
    del latin1[0xAD]
    yield "PdfDoc", latin1 | listed(PDF_DOC), {code: code for code in range(24)}


def wrap(items, indent=""):
    return textwrap.fill(" ".join(f"{item}," for item in items), 100, initial_indent=indent,
                         subsequent_indent=indent) + "\n"


def encoding_tables(identifier, names, departures):
    values = {code: VALUES.get(glyph, 0) for code, glyph in names.items()} | departures
    return (f"\nconstexpr NameTable k{identifier}Names = {{\n"
            + wrap((f'"{names[code]}"' if code in names else "nullptr" for code in range(256)), "    ")
            + f"}};\nconstexpr PDF_UnicodeTable k{identifier}Unicodes = {{\n"
            + wrap((f"0x{values.get(code, 0):04X}" for code in range(256)), "    ") + "};\n")


NOTE = ("// Made by tools/generators/pdf_encodings.py.\n"
        "// Licence of the glyph lists: graphics/fonts/builtin/licences/adobe-glyph-list.txt\n")
(OUTPUT / "encodings.inc").write_text(NOTE + "".join(encoding_tables(*e) for e in encodings()))
(OUTPUT / "glyph_list.inc").write_text(
    NOTE + wrap(f'{{"{glyph}",0x{value:04X}}}' for glyph, value in sorted(VALUES.items())))
