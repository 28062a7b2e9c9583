/*
 * Carries out reading, writing and visiting for nodes that describe their attributes as a list of
 * NodeField. Each entry points at a member of the node, so the node must outlive the list.
 */
#include "NodeFields.h"

#include <algorithm>
#include <array>
#include <cassert>

void ReadFields(const XmlElement& element, std::span<const NodeField> fields)
{
    std::array<XmlField, 32> plain;
    assert(fields.size() <= plain.size());
    const std::size_t count = std::min(fields.size(), plain.size());
    for (std::size_t i = 0; i < count; ++i)
        plain[i] = fields[i].value;
    xmlReadFields(element, std::span<const XmlField>(plain.data(), count));
}

void WriteFields(std::FILE* file, std::span<const NodeField> fields, FieldLine line)
{
    std::fputs(line.indent, file);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const NodeField& f = fields[i];
        const std::string_view name = f.value.name;
        // Name and equals sign come out as VX = "1.000000" normally and DC0= "1.000000" when
        // tight.
        std::fprintf(file, "%s%.*s%s\"", i ? " " : "", int(name.size()), name.data(), f.tight ? "= " : " = ");
        if (f.value.asInt)
            std::fprintf(file, "%i\"", *f.value.asInt);
        else
            std::fprintf(file, "%f\"", double(*f.value.asFloat));
    }
    std::fputs(line.end, file);
}

void VisitNumbers(const char* element, std::span<const NodeField> fields, const NumberVisitor& visit)
{
    // The name is handed on as a C string, so it must end in a null character, as the literals in
    // the Fields lists do.
    for (const NodeField& f : fields)
        if (f.value.asFloat)
            visit(element, f.value.name.data(), *f.value.asFloat);
}
