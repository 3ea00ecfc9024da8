"""add_value_help.py INPUT OUTPUT: gives a type library's enumeration values their help strings.

widl refuses the helpstring attribute on a value, so the IDL has them as trailing comments, and this
step writes them into widl's output. That is an "MSFT" file, of little-endian 32-bit numbers:

    header              with the number of types
    type offsets        one for each type, into the type segment
    segment directory   the position and length of each segment
    segments            types, names, strings and so on
    member blocks       one for each type that has members, in the order of the types

Only the directory and each type's pointer to its member block are positions in the file. All else
counts from the start of a segment or a block, and so survives when the string segment and the
blocks of the enumerations grow.
"""

import struct
import sys
from pathlib import Path

import idl

HEADER_SIZE, HEADER_FLAGS, HEADER_TYPE_COUNT = 0x54, 0x14, 0x20
HAS_HELP_DLL = 0x100  # a flag that makes the header longer

SEGMENT_COUNT, DIRECTORY_ENTRY_SIZE = 15, 16
TYPES, NAMES, STRINGS = 0, 7, 8

TYPE_KIND, TYPE_BLOCK, TYPE_MEMBER_COUNTS, TYPE_NAME = 0x00, 0x04, 0x18, 0x34
KIND_MASK, KIND_ENUM = 0xF, 0

NAME_LENGTH, NAME_TEXT = 8, 12

# A value's record starts with its own length, which tells how many of the optional fields follow
# the fixed ones. The first two are a help context and the offset of a help string.
VALUE_SIZE, VALUE_WITH_HELP_SIZE = 0x14, 0x1C


def require(condition, problem):
    if not condition:
        sys.exit(f"{sys.argv[1]}: {problem}")


def pack(*numbers):
    return struct.pack(f"<{len(numbers)}i", *numbers)


class TypeLibrary:
    def __init__(self, data):
        self.data = bytearray(data)
        require(data.startswith(b"MSFT") and not self.number(HEADER_FLAGS) & HAS_HELP_DLL,
                "not a header that widl is known to write")
        type_offsets = self.numbers(HEADER_SIZE, self.number(HEADER_TYPE_COUNT))
        self.directory = [HEADER_SIZE + 4 * len(type_offsets) + DIRECTORY_ENTRY_SIZE * segment
                          for segment in range(SEGMENT_COUNT)]
        self.types = [self.start_of(TYPES) + offset for offset in type_offsets]

    def numbers(self, position, count):
        return struct.unpack_from(f"<{count}i", self.data, position)

    def number(self, position):
        return self.numbers(position, 1)[0]

    def add_to(self, position, amount):
        self.data[position:position + 4] = pack(self.number(position) + amount)

    def start_of(self, segment):
        return self.number(self.directory[segment])

    def name(self, offset):
        """In lower case: names that differ only in case share one entry."""
        entry = self.start_of(NAMES) + offset
        return self.data[entry + NAME_TEXT:][:self.data[entry + NAME_LENGTH]].decode().lower()

    def replace(self, start, end, content):
        """Replaces a range of bytes, and moves along the positions of all that lies behind it."""
        growth = len(content) - (end - start)
        require(start % 4 == 0 and growth % 4 == 0, "misaligned")
        for pointer in self.directory + [record + TYPE_BLOCK for record in self.types]:
            if self.number(pointer) >= end:
                self.add_to(pointer, growth)
        self.data[start:end] = content

    def add_string(self, text):
        """Appends a length and the text, filled up to 8 bytes and to a multiple of 4."""
        entry = struct.pack("<H", len(text)) + text.encode("ascii")
        entry = entry.ljust(max(8, (len(entry) + 3) & ~3), b"W")
        start, length = self.numbers(self.directory[STRINGS], 2)
        require(start > self.start_of(TYPES), "the types must come before the strings")
        self.replace(start + length, start + length, entry)
        self.add_to(self.directory[STRINGS] + 4, len(entry))
        return length

    def add_help(self, record, values):
        """A member block is the length of its records, the records, and then three lists: the
        members' ids, the offsets of their names, and the offsets of their records."""
        strings = [self.add_string(value.help) for value in values]

        count = len(values)
        block = self.number(record + TYPE_BLOCK)
        require(self.number(record + TYPE_MEMBER_COUNTS) == count << 16
                and self.number(block) == count * VALUE_SIZE, "unexpected records of values")
        lists = block + 4 + count * VALUE_SIZE
        ids, names, offsets = (self.numbers(lists + 4 * count * i, count) for i in range(3))
        require([self.name(name) for name in names] == [value.name.lower() for value in values],
                "the values are not those of the IDL")

        records = b""
        for offset, string in zip(offsets, strings):
            fixed = self.data[block + 4 + offset:][:VALUE_SIZE]
            records += struct.pack("<H", VALUE_WITH_HELP_SIZE) + fixed[2:] + pack(0, string)
        offsets = range(0, len(records), VALUE_WITH_HELP_SIZE)
        self.replace(block, lists + 12 * count,
                     pack(len(records)) + records + pack(*ids, *names, *offsets))


def main(source, target):
    enums = {type.name.lower(): type.members for type in idl.read_types() if type.kind == "enum"}
    library = TypeLibrary(Path(source).read_bytes())
    for record in library.types:
        if library.number(record + TYPE_KIND) & KIND_MASK == KIND_ENUM:
            library.add_help(record, enums.pop(library.name(library.number(record + TYPE_NAME))))
    require(not enums, f"lacks {', '.join(enums)}")
    Path(target).write_bytes(library.data)


if __name__ == "__main__":
    main(*sys.argv[1:])
