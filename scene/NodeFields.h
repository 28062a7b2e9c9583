#pragma once

#include "XmlElement.h"

#include <cstdio>
#include <functional>
#include <span>

// One numeric attribute of a node: its name in the file, the member it reads
// into and is written from, and how the file spells it. A node lists its
// attributes once, and reads, writes and reports its numbers from that list.
struct NodeField {
    XmlField value;
    // Written "Name= " rather than "Name = ", as files have always had it.
    bool tight = false;
};

// How a line of attributes is laid out around them.
struct FieldLine {
    const char* indent = "  ";
    // What follows the last value; some nodes have always written a blank before the newline.
    const char* end = "\n";
};

// Sets each field from its attribute, as xmlReadFields does (absent or not
// numeric: 0). At most 32 fields.
void ReadFields(const XmlElement& element, std::span<const NodeField> fields);
// Writes fields as one line, `Name = "value"` each, separated by blanks: ints
// in decimal, floats with six decimals.
void WriteFields(std::FILE* file, std::span<const NodeField> fields, FieldLine line = {});

// Called with the element name, the attribute name and the value of each float
// a node reads from its file.
using NumberVisitor = std::function<void(const char* element, const char* attribute, float& value)>;
// Calls visit for every float field, with element as the element name.
void VisitNumbers(const char* element, std::span<const NodeField> fields, const NumberVisitor& visit);
