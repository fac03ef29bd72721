#!/usr/bin/env python3
"""The build steps of the page that are not compiling (cmake/web.cmake runs them):

  page-tool.py fonts OUT_DIR SOURCE_DIR FONT...
      Each font cut down to the glyphs the game's texts need, into OUT_DIR under its own name.
      The texts are every string literal of the game's code (engine, game, scene, app, platform)
      and every message of po/*.po, plus all of printable ASCII (numbers and names are put
      together at run time). A character that a font lacks fails the build with the file and
      the text that needs it, so no player ever meets a missing glyph.

  page-tool.py icons OUT_DIR SVG
      The PNG icons of the manifest (192 and 512 pixels) and a maskable one (the picture inside
      the safe circle of a full-bleed background), with rsvg-convert.

  page-tool.py stamp OUT_DIR TEMPLATE_DIR
      index.html and service-worker.js from their templates: the build's version (a hash of the
      files the page loads) and the files' sizes written in.
"""

import hashlib
import os
import re
import subprocess
import sys

CODE_DIRS = ("engine", "game", "scene", "app", "platform")
PAGE_FILES = ["twinlane.data", "twinlane.wasm", "twinlane.js"]
KEPT_FILES = ["manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png", "icon-maskable-512.png"]


def fail(text):
    print("page-tool: " + text, file=sys.stderr)
    sys.exit(1)


# --- the texts ------------------------------------------------------------------------------------

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


def literal_text(body):
    """The characters of a C++ string literal's body (between the quotes), escapes resolved."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1] if i + 1 < len(body) else ""
        if e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF if m else 0)
            i += 2 + (len(m.group(0)) if m else 0)
        elif e in "uU":
            n = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + n], 16)).encode("utf-8")
            i += 2 + n
        elif e.isdigit():
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            out += ESCAPES.get(e, e).encode("utf-8")
            i += 2
    return out.decode("utf-8", errors="replace")


def code_texts(path):
    """The string literals of one C++ file (comments and character literals skipped)."""
    with open(path, encoding="utf-8") as f:
        src = f.read()
    texts = []
    i, n = 0, len(src)
    while i < n:
        c = src[i]
        if src.startswith("//", i):
            i = src.find("\n", i)
            i = n if i < 0 else i
        elif src.startswith("/*", i):
            i = src.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "'":
            j = i + 1
            while j < n and src[j] != "'":
                j += 2 if src[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            raw = re.search(r'(?:u8|[uUL])?R$', src[max(0, i - 3):i])
            if raw:
                m = re.match(r'"([^(\s]*)\(', src[i:])
                end = src.find(")" + m.group(1) + '"', i)
                texts.append(src[i + len(m.group(0)):end])
                i = end + len(m.group(1)) + 2
                continue
            j = i + 1
            while j < n and src[j] != '"':
                j += 2 if src[j] == "\\" else 1
            texts.append(literal_text(src[i + 1:j]))
            i = j + 1
        elif c.isalnum() or c == "_":
            # a digit separator (1'000) is not a character literal
            j = i
            while j < n and (src[j].isalnum() or src[j] in "_'"):
                j += 1
            i = j if j > i else i + 1
        else:
            i += 1
    return texts


def po_texts(path):
    """The messages of a gettext catalogue: every msgid and msgstr, continuation lines joined."""
    texts, current = [], None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            m = re.match(r'(msgid|msgid_plural|msgstr(?:\[\d+\])?)\s+"(.*)"$', line)
            if m:
                if current is not None:
                    texts.append(current)
                current = literal_text(m.group(2))
            elif line.startswith('"') and line.endswith('"') and current is not None:
                current += literal_text(line[1:-1])
            elif line and not line.startswith("#"):
                fail("%s:%d: not a line of a .po file: %s" % (path, number, line[:60]))
    if current is not None:
        texts.append(current)
    return texts


def all_texts(source_dir):
    """(where, text) of every text the game can show."""
    found = []
    for top in CODE_DIRS:
        for root, _, files in os.walk(os.path.join(source_dir, top)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(root, name)
                    found += [(os.path.relpath(path, source_dir), t) for t in code_texts(path)]
    po = os.path.join(source_dir, "po")
    if os.path.isdir(po):
        for name in sorted(os.listdir(po)):
            if name.endswith(".po"):
                path = os.path.join(po, name)
                found += [(os.path.relpath(path, source_dir), t) for t in po_texts(path)]
    return found


def fonts(out_dir, source_dir, font_paths):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    texts = all_texts(source_dir)
    needed = {chr(c) for c in range(0x20, 0x7F)}
    first_use = {}
    for where, text in texts:
        for ch in text:
            if ch.isprintable() and ch not in needed:
                needed.add(ch)
                first_use[ch] = (where, text)
    os.makedirs(out_dir, exist_ok=True)
    for path in font_paths:
        font = TTFont(path)
        cmap = font.getBestCmap()
        missing = sorted(ch for ch in needed if ord(ch) not in cmap)
        if missing:
            lines = ["%s: the text \"%s\" needs U+%04X (%s), which %s lacks"
                     % (first_use[ch][0], first_use[ch][1][:60], ord(ch), ch, os.path.basename(path))
                     for ch in missing[:10]]
            fail("\n  ".join(["a text needs a glyph the page's font does not have:"] + lines))
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.drop_tables += ["FFTM"]  # a font editor's timestamps
        cut = subset.Subsetter(options)
        cut.populate(unicodes=[ord(ch) for ch in needed])
        cut.subset(font)
        target = os.path.join(out_dir, os.path.basename(path))
        font.save(target + ".part")
        os.replace(target + ".part", target)
        print("page-tool: %s: %d characters, %d kB (from %d kB)"
              % (os.path.basename(path), len(needed), os.path.getsize(target) // 1000, os.path.getsize(path) // 1000))


# --- the icons ------------------------------------------------------------------------------------

def icons(out_dir, svg_path):
    with open(svg_path, encoding="utf-8") as f:
        svg = f.read()
    m = re.search(r'<svg[^>]*viewBox="0 0 (\d+) (\d+)"[^>]*>(.*)</svg>', svg, re.S)
    if not m:
        fail("%s: no <svg viewBox=\"0 0 W H\"> around the picture" % svg_path)
    w, h, body = float(m.group(1)), float(m.group(2)), m.group(3)
    # The first shape is the rounded background: the maskable icon fills the whole square with
    # its colour and puts the rest inside the safe circle (80 % of the width) that every mask keeps.
    background = re.search(r'<rect[^>]*fill="(#[0-9A-Fa-f]{6})"[^>]*/>', body)
    if not background:
        fail("%s: no background rectangle" % svg_path)
    inner = body.replace(background.group(0), "", 1)
    scale = 0.66
    maskable = ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">'
                '<rect width="%g" height="%g" fill="%s"/><g transform="translate(%g %g) scale(%g)">%s</g></svg>'
                % (w, h, w, h, w, h, background.group(1), w * (1 - scale) / 2, h * (1 - scale) / 2, scale, inner))
    os.makedirs(out_dir, exist_ok=True)
    maskable_svg = os.path.join(out_dir, "icon-maskable.svg")
    with open(maskable_svg, "w", encoding="utf-8") as f:
        f.write(maskable)
    for source, size, name in ((svg_path, 192, "icon-192.png"), (svg_path, 512, "icon-512.png"),
                               (maskable_svg, 512, "icon-maskable-512.png")):
        target = os.path.join(out_dir, name)
        run = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", target + ".part", source],
                             capture_output=True, text=True)
        if run.returncode != 0:
            fail("rsvg-convert %s: %s" % (source, run.stderr.strip()))
        os.replace(target + ".part", target)
    os.remove(maskable_svg)


# --- the page -------------------------------------------------------------------------------------

def stamp(out_dir, template_dir):
    digest = hashlib.sha256()
    sizes = {}
    for name in PAGE_FILES + KEPT_FILES + ["index.html", "service-worker.js"]:
        folder = template_dir if name in ("index.html", "service-worker.js") else out_dir
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            fail("%s is missing" % path)
        with open(path, "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + data)
        sizes[name] = len(data)
    version = digest.hexdigest()[:12]
    cached = ["./", "index.html"] + ["%s?v=%s" % (n, version) for n in PAGE_FILES] + KEPT_FILES
    values = {
        "VERSION": version,
        "SIZE_DATA": str(sizes["twinlane.data"]),
        "SIZE_WASM": str(sizes["twinlane.wasm"]),
        "SIZE_JS": str(sizes["twinlane.js"]),
        "FILES": ", ".join('"%s"' % n for n in cached),
    }
    for name in ("index.html", "service-worker.js"):
        with open(os.path.join(template_dir, name), encoding="utf-8") as f:
            text = f.read()
        text = re.sub(r"@([A-Z_]+)@", lambda m: values[m.group(1)] if m.group(1) in values else m.group(0), text)
        left = re.findall(r"@[A-Z_]+@", text)
        if left:
            fail("%s: nothing to write for %s" % (name, ", ".join(left)))
        target = os.path.join(out_dir, name)
        with open(target + ".part", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(target + ".part", target)
    print("page-tool: the page's version is %s" % version)


def main(argv):
    if len(argv) >= 4 and argv[1] == "fonts":
        fonts(argv[2], argv[3], argv[4:])
    elif len(argv) == 4 and argv[1] == "icons":
        icons(argv[2], argv[3])
    elif len(argv) == 4 and argv[1] == "stamp":
        stamp(argv[2], argv[3])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
