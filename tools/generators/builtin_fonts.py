#!/usr/bin/python3
"""Makes the sixteen built-in font programs in graphics/fonts/builtin/.

Needs Debian's python3-fonttools and these packages:
  fonts-texgyre, fonts-symbola   the outlines
  enscript                       the advance widths of the standard 14 fonts, and nothing else
  aglfn, xfonts-encodings        glyph names, and the codes of the two symbolic fonts

The fonts serve for metrics and outlines, so they carry no hints.
"""
import gzip
import io
import math
import re
import struct
from dataclasses import dataclass
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.misc import eexec
from fontTools.misc.psCharStrings import T1CharString
from fontTools.pens.basePen import BasePen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTFont

OUTPUT = Path(__file__).resolve().parents[2] / "graphics/fonts/builtin"
SHARE = Path("/usr/share")
TEX_GYRE = SHARE / "texmf/fonts/opentype/public/tex-gyre"
SYMBOLA = SHARE / "fonts/truetype/ancient-scripts/Symbola_hint.ttf"
TEX_GYRE_NOTICE = "Derived from TeX Gyre by B. Jackowski and J. M. Nowacki. GUST Font License."
SYMBOLA_NOTICE = "Derived from Symbola by George Douros."
EM = 1000

# Font name, TeX Gyre source, metrics file.
TEXT_FONTS = [
    ("QuarnFixedOTF", "cursor-regular", "com"),
    ("QuarnFixedOTF-Bold", "cursor-bold", "cob"),
    ("QuarnFixedOTF-BoldItalic", "cursor-bolditalic", "cobo"),
    ("QuarnFixedOTF-Italic", "cursor-italic", "coo"),
    ("QuarnSansOTF", "heros-regular", "hv"),
    ("QuarnSansOTF-Bold", "heros-bold", "hvb"),
    ("QuarnSansPS-BoldItalic", "heros-bolditalic", "hvbo"),
    ("QuarnSansOTF-Italic", "heros-italic", "hvo"),
    ("QuarnSerifOTF", "termes-regular", "tir"),
    ("QuarnSerifOTF-Bold", "termes-bold", "tib"),
    ("QuarnSerifOTF-BoldItalic", "termes-bolditalic", "tibi"),
    ("QuarnSerifOTF-Italic", "termes-italic", "tii"),
]

# Font name, TeX Gyre source, metrics file, and the weight axis as minimum, regular and maximum.
# The font mapper asks the serif font for 4/5 of the wanted weight.
MULTIPLE_MASTER_FONTS = [
    ("QuarnSerifMM", "termes-regular", "tir", (160, 320, 800)),
    ("QuarnSansMM", "heros-regular", "hv", (200, 400, 1000)),
]

# Combining marks, and the stacked accent that would raise the box, from which the ascent is taken.
LEFT_OUT = ("comb", "ringacute")

# Glyphs that the Adobe Glyph List puts in the private use area, and what Unicode has for them.
SYMBOL_PIECES = {
    "radicalex": 0x203E, "arrowvertex": 0x23D0, "arrowhorizex": 0x23AF, "integralex": 0x23AE,
    "registerserif": 0xAE, "copyrightserif": 0xA9, "trademarkserif": 0x2122,
    "registersans": 0xAE, "copyrightsans": 0xA9, "trademarksans": 0x2122,
    **dict(zip("""parenlefttp parenleftex parenleftbt parenrighttp parenrightex parenrightbt
                  bracketlefttp bracketleftex bracketleftbt bracketrighttp bracketrightex
                  bracketrightbt bracelefttp braceleftmid braceleftbt braceex bracerighttp
                  bracerightmid bracerightbt""".split(), range(0x239B, 0x23AE))),
}


# Sources

def read_glyph_list(name):
    rows = (line.split(";") for line in (SHARE / "aglfn" / name).read_text().splitlines()
            if not line.startswith("#"))
    return {row[0]: int(row[1].split()[0], 16) for row in rows}


def read_new_font_names():
    text = (SHARE / "aglfn/aglfn.txt").read_text()
    return re.findall(r"^[0-9A-F]{4};(\w+);", text, re.M)


def read_widths(name):
    text = (SHARE / f"enscript/afm/{name}.afm").read_text()
    return {glyph: int(width) for width, glyph in re.findall(r"WX (\d+) ; N (\S+)", text)}


def read_encoding(name):
    with gzip.open(SHARE / f"fonts/X11/encodings/{name}.enc.gz", "rt") as file:
        mapping = file.read().split("STARTMAPPING postscript")[1].split("ENDMAPPING")[0]
    return {int(code): glyph for code, glyph in re.findall(r"^(\d+)\s+(\S+)", mapping, re.M)}


@dataclass
class Glyph:
    """A contour is a list of segments: its start, then 1 point for a line or 3 for a curve."""
    width: float
    contours: list

    def mapped(self, function, width):
        return Glyph(width, [[[function(*point) for point in segment] for segment in contour]
                             for contour in self.contours])

    def fitted(self, width):
        """The glyph squeezed to a smaller advance, or centred in a larger one."""
        scale = min(1, width / self.width) if self.width else 1
        margin = (width - self.width * scale) / 2
        return self.mapped(lambda x, y: (x * scale + margin, y), width)

    def draw(self, pen):
        for start, *segments in self.contours:
            pen.moveTo(*start)
            for segment in segments:
                (pen.lineTo if len(segment) == 1 else pen.curveTo)(*segment)
            pen.closePath()


class ContourPen(BasePen):
    def __init__(self, glyph_set):
        super().__init__(glyph_set)
        self.contours = []

    def _moveTo(self, point):
        self.contours.append([[point]])

    def _lineTo(self, point):
        self.contours[-1].append([point])

    def _curveToOne(self, *points):
        self.contours[-1].append(list(points))


class Source:
    def __init__(self, path):
        self.font = TTFont(path)
        self.cmap = self.font.getBestCmap()
        self.glyph_set = self.font.getGlyphSet()

    def glyph(self, code_point):
        source = self.glyph_set[self.cmap[code_point]]
        pen = ContourPen(self.glyph_set)
        source.draw(pen)
        scale = EM / self.font["head"].unitsPerEm
        return Glyph(0, pen.contours).mapped(lambda x, y: (x * scale, y * scale),
                                             source.width * scale)


def text_glyphs(source, metrics):
    """Every letter and sign with a standard name, at the standard font's width if it has one."""
    code_points, widths = read_glyph_list("glyphlist.txt"), read_widths(metrics)
    glyphs = {".notdef": Glyph(widths["space"], [])}
    names = {*read_new_font_names(), *read_widths("tir")}
    for name in sorted(names, key=lambda name: (code_points[name], name)):
        if code_points[name] in source.cmap and not name.endswith(LEFT_OUT):
            glyph = source.glyph(code_points[name])
            glyphs[name] = glyph.fitted(widths.get(name, glyph.width))
    assert glyphs.keys() >= read_widths("tir").keys()
    return glyphs


def symbolic_glyphs(encoding, code_points, widths):
    source = Source(SYMBOLA)
    glyphs = {".notdef": Glyph(widths["space"], [])}
    for _, name in sorted(encoding.items()):
        glyphs[name] = source.glyph(code_points[name]).fitted(widths[name])
    return glyphs


def bounding_box(glyphs):
    pen = BoundsPen(None)
    for glyph in glyphs.values():
        glyph.draw(pen)
    return [round(edge) for edge in pen.bounds]


# Bare CFF

def write_cff(name, glyphs, info):
    charstrings = {}
    for glyph_name, glyph in glyphs.items():
        pen = T2CharStringPen(round(glyph.width), None)
        glyph.draw(pen)
        charstrings[glyph_name] = pen.getCharString()
    builder = FontBuilder(EM, isTTF=False)
    builder.setupGlyphOrder(list(glyphs))
    builder.setupCFF(name, {"FullName": name, "FamilyName": name.split("-")[0],
                            "Weight": "Bold" if "Bold" in name else "Regular",
                            "FontBBox": bounding_box(glyphs), **info}, charstrings, {})
    builder.font.recalcBBoxes = False
    program = io.BytesIO()
    builder.font["CFF "].cff.compile(program, builder.font)
    assert program.getvalue().startswith(b"\x01\x00\x04\x02")
    (OUTPUT / f"{name}.cff").write_bytes(program.getvalue())


def write_text_font(name, source_name, metrics):
    source = Source(TEX_GYRE / f"texgyre{source_name}.otf")
    top = source.font["CFF "].cff[0]
    kept = ("ItalicAngle", "isFixedPitch", "UnderlinePosition", "UnderlineThickness")
    write_cff(name, text_glyphs(source, metrics),
              {"Notice": TEX_GYRE_NOTICE, **{key: getattr(top, key) for key in kept}})


def write_symbolic_font(name, encoding, code_points, widths):
    write_cff(name, symbolic_glyphs(encoding, code_points, widths),
              {"Notice": SYMBOLA_NOTICE,
               "Encoding": [encoding.get(code, ".notdef") for code in range(256)]})


def write_symbol():
    # The euro sign is younger than the encoding and metrics files (ISO 32000-1, D.5).
    write_symbolic_font("QuarnSymbolOTF", {**read_encoding("adobe-symbol"), 160: "Euro"},
                        {**read_glyph_list("glyphlist.txt"), **SYMBOL_PIECES},
                        {**read_widths("sy"), "Euro": 750})


def write_dingbats():
    code_points = {**read_glyph_list("zapfdingbats.txt"), "space": 0x20}
    # The encoding file lacks the ornamental brackets, which follow code 128 in Unicode's order.
    brackets = {128 + value - 0x2768: name for name, value in code_points.items()
                if 0x2768 <= value <= 0x2775}
    write_symbolic_font("QuarnDingbatsOTF", {**read_encoding("adobe-dingbats"), **brackets},
                        code_points, read_widths("zd"))


# Multiple-master Type 1 (Adobe Technical Note 5015)

WIDTH_AXIS = (250, 1000, 3250)  # thousandths of the natural width
STROKE_GROWTH = (-8, 56)  # how far each edge of a stroke moves at the ends of the weight axis
# Where the source design lies between the masters; both are exact in 16.16 fixed point.
REGULAR_WEIGHT = -STROKE_GROWTH[0] / (STROKE_GROWTH[1] - STROKE_GROWTH[0])
REGULAR_WIDTH = (WIDTH_AXIS[1] - WIDTH_AXIS[0]) / (WIDTH_AXIS[2] - WIDTH_AXIS[0])
CORNERS = [(0, 0), (1, 0), (0, 1), (1, 1)]  # (weight, width) of each master
FIRST_BLEND_SUBR = 5  # 0 to 4 are reserved for flex and hint replacement


def outward_shifts(contour):
    """For each point, the move that pushes both of its edges outwards by one unit."""
    points = [point for segment in contour for point in segment]

    def normal(index, step):
        x, y = points[index]
        for distance in range(1, len(points)):
            other_x, other_y = points[(index + step * distance) % len(points)]
            if length := math.hypot(other_x - x, other_y - y):
                return step * (other_y - y) / length, step * (x - other_x) / length
        return 0, 0

    for index in range(len(points)):
        (in_x, in_y), (out_x, out_y) = normal(index, -1), normal(index, 1)
        mitre = max(1 + in_x * out_x + in_y * out_y, 0.6)  # limited at sharp corners
        yield (in_x + out_x) / mitre, (in_y + out_y) / mitre


def master(glyph, weight_end, width_end):
    """Linear in the stroke growth and in the stretch, so blending gives the source back."""
    growth, stretch = STROKE_GROWTH[weight_end], WIDTH_AXIS[2 * width_end] / EM
    sideways = growth * stretch - 10 * (stretch - 1)  # stems widen less than counters
    contours = []
    for contour in glyph.contours:
        shifts = outward_shifts(contour)
        contours.append([[(round(x * stretch + dx * sideways), round(y + dy * growth * 0.3))
                          for (x, y), (dx, dy) in zip(segment, shifts)] for segment in contour])
    # The wide master makes up for the narrow one's rounding: the default advance is exact.
    narrow = round(glyph.width * WIDTH_AXIS[0] / EM)
    return Glyph(narrow + width_end * round((glyph.width - narrow) / REGULAR_WIDTH), contours)


def blended(operands):
    """Code that pushes operands, each given as its values in the four masters."""
    program = []
    for start in range(0, len(operands), 3):  # three at a time fit the stack of 24
        group = operands[start:start + 3]
        program += [values[0] for values in group]
        program += [value - values[0] for values in group for value in values[1:]]
        program += [FIRST_BLEND_SUBR + len(group) - 1, "callsubr"]
    return program


def blended_charstring(masters):
    program = [0, *blended([[glyph.width for glyph in masters]]), "hsbw"]
    pens = [(0, 0)] * len(masters)
    for contours in zip(*(glyph.contours for glyph in masters)):
        for index, segments in enumerate(zip(*contours)):
            operands = []
            for points in zip(*segments):
                operands += [[point[axis] - pen[axis] for point, pen in zip(points, pens)]
                             for axis in (0, 1)]
                pens = points
            operator = "rmoveto" if index == 0 else "rlineto" if len(operands) == 2 else "rrcurveto"
            program += [*blended(operands), operator]
        program.append("closepath")
    return [*program, "endchar"]


def charstring_entry(key, program, terminator):
    charstring = T1CharString(program=program)
    charstring.compile()
    data, _ = eexec.encrypt(bytes(4) + charstring.bytecode, 4330)
    return f"{key} {len(data)} RD ".encode() + data + f" {terminator}\n".encode()


def private_section(masters):
    subrs = [["return"]] * FIRST_BLEND_SUBR
    subrs += [[4 * count, 13 + count, "callothersubr", *["pop"] * count, "return"]
              for count in (1, 2, 3)]
    return b"".join([
        b"dup /Private 8 dict dup begin\n"
        b"/RD {string currentfile exch readstring pop} executeonly def\n"
        b"/ND {noaccess def} executeonly def\n/NP {noaccess put} executeonly def\n"
        b"/BlueValues [] def\n/MinFeature {16 16} def\n/password 5839 def\n",
        f"/Subrs {len(subrs)} array\n".encode(),
        *(charstring_entry(f"dup {index}", subr, "NP") for index, subr in enumerate(subrs)),
        f"ND\n2 index /CharStrings {len(masters[0])} dict dup begin\n".encode(),
        *(charstring_entry(f"/{name}", blended_charstring([m[name] for m in masters]), "ND")
          for name in masters[0]),
        b"end\nend\nreadonly put\nnoaccess put\n"
        b"dup /FontName get exch definefont pop\nmark currentfile closefile\n"])


def public_section(name, weight_axis, box):
    def spaced(values):
        return " ".join(map(str, values))

    weights = [(REGULAR_WEIGHT if heavy else 1 - REGULAR_WEIGHT) *
               (REGULAR_WIDTH if wide else 1 - REGULAR_WIDTH) for heavy, wide in CORNERS]
    light, regular, black = weight_axis
    return f"""%!PS-AdobeFont-1.0: {name} 001.000
14 dict begin
/FontInfo 9 dict dup begin
/Notice ({TEX_GYRE_NOTICE}) readonly def
/FullName ({name}) readonly def
/FamilyName ({name}) readonly def
/Weight (Regular) readonly def
/ItalicAngle 0 def
/isFixedPitch false def
/BlendDesignPositions [{spaced(f"[{spaced(corner)}]" for corner in CORNERS)}] def
/BlendDesignMap [[[{light} 0] [{regular} {REGULAR_WEIGHT}] [{black} 1]] \
[[{WIDTH_AXIS[0]} 0] [{WIDTH_AXIS[2]} 1]]] def
/BlendAxisTypes [/Weight /Width] def
end readonly def
/FontName /{name} def
/Encoding StandardEncoding def
/PaintType 0 def
/FontType 1 def
/DesignVector [{regular} {WIDTH_AXIS[1]}] def
/NormDesignVector [{REGULAR_WEIGHT} {REGULAR_WIDTH}] def
/WeightVector [{spaced(weights)}] def
/FontMatrix [0.001 0 0 0.001 0 0] readonly def
/FontBBox {{{spaced(box)}}} readonly def
currentdict end
currentfile eexec
""".encode()


def write_multiple_master(name, source_name, metrics, weight_axis):
    glyphs = text_glyphs(Source(TEX_GYRE / f"texgyre{source_name}.otf"), metrics)
    masters = [{key: master(glyph, *corner) for key, glyph in glyphs.items()} for corner in CORNERS]
    encrypted, _ = eexec.encrypt(bytes(4) + private_section(masters), 55665)
    segments = [(1, public_section(name, weight_axis, bounding_box(glyphs))), (2, encrypted),
                (1, (b"0" * 64 + b"\n") * 8 + b"cleartomark\n")]
    program = b"".join(struct.pack("<BBI", 0x80, kind, len(data)) + data for kind, data in segments)
    (OUTPUT / f"{name}.pfb").write_bytes(program + b"\x80\x03")


def main():
    for font in TEXT_FONTS:
        write_text_font(*font)
    write_symbol()
    write_dingbats()
    for font in MULTIPLE_MASTER_FONTS:
        write_multiple_master(*font)


if __name__ == "__main__":
    main()
