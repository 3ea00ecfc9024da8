"""Reads the interfaces and enumerations of src/interface, with the comments that widl drops.

It knows only the layout that those files keep to, and fails on anything else, so that no member
can go missing unnoticed.
"""

import re
from dataclasses import dataclass
from pathlib import Path

FOLDER = Path(__file__).resolve().parents[2] / "src" / "interface"

COMMENT = r"(?P<comment>(?:^[ ]*//.*\n)*)"
ATTRIBUTES = r'\[(?P<attributes>(?:"[^"]*"|[^]"])*)\]\s*'
BODY = r"\{\n(?P<body>(?s:.*?))^\}"

DECLARATION = (COMMENT + r"(?:typedef )?" + ATTRIBUTES
               + r"(?P<kind>enum|interface|coclass) (?P<name>\w+)[^{]*" + BODY + r"[ \w]*;")
MEMBER = COMMENT + r"[ ]*" + ATTRIBUTES + r"HRESULT\s+(?P<name>\w+)\((?P<parameters>[^;]*)\);"
VALUE = r"[ ]*(?P<name>\w+) = (?P<number>\w+),?(?:[ ]*// (?P<help>.+))?$"


@dataclass
class Value:
    name: str
    number: int
    help: str  # the comment after it, or else its name


@dataclass
class Member:
    name: str
    kind: str  # "method", "propget" or "propput"
    dispid: int
    help: str
    comment: str
    parameters: list[str]  # each as in "[in] long copies"


@dataclass
class Type:
    name: str
    kind: str  # "enum", "interface" or "coclass"
    uuid: str
    help: str
    comment: str
    members: list[Member] | list[Value]


def read_types():
    """Every type, in the order of the type library."""
    included = re.findall(r'^#include "(.+)"', (FOLDER / "TavrinPrinter.idl").read_text(), re.M)
    return [read_type(match) for name in included
            for match in match_all(DECLARATION, (FOLDER / name).read_text(encoding="ascii"))]


def read_type(match):
    members = []
    if match["kind"] == "enum":
        members = [Value(value["name"], int(value["number"], 0), value["help"] or value["name"])
                   for value in match_all(VALUE, match["body"])]
    elif match["kind"] == "interface":
        members = [read_member(member) for member in match_all(MEMBER, match["body"])]
    attributes = attributes_of(match)
    return Type(match["name"], match["kind"], attributes["uuid"], attributes["helpstring"],
                comment_of(match), members)


def read_member(match):
    attributes = attributes_of(match)
    kind = next((kind for kind in ("propget", "propput") if kind in attributes), "method")
    parameters = re.findall(r"\[[^]]*\][^,]*", " ".join(match["parameters"].split()))
    return Member(match["name"], kind, int(attributes["id"], 0), attributes["helpstring"],
                  comment_of(match), parameters)


def match_all(pattern, text):
    """The pattern's matches, between which only blank lines and comments may stand."""
    rest = re.sub(r"//.*", "", re.sub(pattern, "", text, flags=re.M)).strip()
    if rest:
        raise ValueError(f"can't read this IDL: {rest.splitlines()[0]}")
    return re.finditer(pattern, text, re.M)


def attributes_of(match):
    found = re.findall(r'(\w+)(?:\((?:"([^"]*)"|([^)]*))\))?', match["attributes"])
    return {name: text or argument for name, text, argument in found}


def comment_of(match):
    return re.sub(r"^[ ]*// ?", "", match["comment"], flags=re.M).strip()
