"""The paragraphs of a text document as another reader sees them:
python3 officetext.py FILE, printed as a JSON list of strings.

A .docx is read by python-docx. An OpenDocument text is read by odfpy, whose
own text extraction keeps white space as written; this script applies the
format's rule instead, as a word processor shows the paragraph: each tab, line
feed or carriage return of the text reads as a blank, a blank after another
blank is dropped, and so is a blank at the start of the paragraph. Its blank
(with its count), tab and line break elements are characters like any other.
"""

import json
import sys

TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"


def odf_paragraphs(path):
    from odf.element import Node
    from odf.opendocument import load

    def walk(element, state, out):
        for child in element.childNodes:
            if child.nodeType == Node.TEXT_NODE:
                for c in child.data:
                    blank = c in " \t\n\r"
                    if blank and state["drop"]:
                        continue
                    out.append(" " if blank else c)
                    state["drop"] = blank
            elif child.nodeType == Node.ELEMENT_NODE:
                ns, name = child.qname
                if ns == TEXT and name == "s":
                    out.append(" " * int(child.getAttrNS(TEXT, "c") or 1))
                elif ns == TEXT and name == "tab":
                    out.append("\t")
                elif ns == TEXT and name == "line-break":
                    out.append("\n")
                else:
                    walk(child, state, out)
                    continue
                state["drop"] = False

    paragraphs = []

    def find(element):
        for child in element.childNodes:
            if child.nodeType != Node.ELEMENT_NODE:
                continue
            if child.qname in ((TEXT, "p"), (TEXT, "h")):
                out = []
                walk(child, {"drop": True}, out)
                paragraphs.append("".join(out))
            else:
                find(child)

    find(load(path).text)
    return paragraphs


def docx_paragraphs(path):
    import docx

    return [p.text for p in docx.Document(path).paragraphs]


def main():
    path = sys.argv[1]
    paragraphs = docx_paragraphs(path) if path.endswith(".docx") else odf_paragraphs(path)
    print(json.dumps(paragraphs))


if __name__ == "__main__":
    main()
