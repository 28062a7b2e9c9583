#include "NodeFields.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <string>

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
    // One write a line, numbers through to_chars: printf's "%f" for every
    // field of a large level was most of a rewrite's time. to_chars with six
    // fixed decimals gives the same digits as "%f" in the C locale, ties and
    // negative zero included, and never a locale's decimal comma.
    std::string text = line.indent;
    char number[400]; // the longest float in "%f" is 47 characters
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const NodeField& f = fields[i];
        if (i)
            text += ' ';
        text += f.value.name;
        text += f.tight ? "= \"" : " = \"";
        std::to_chars_result end = f.value.asInt
                                       ? std::to_chars(number, number + sizeof number, *f.value.asInt)
                                       : std::to_chars(number, number + sizeof number, double(*f.value.asFloat),
                                                       std::chars_format::fixed, 6);
        text.append(number, end.ptr);
        text += '"';
    }
    text += line.end;
    std::fwrite(text.data(), 1, text.size(), file);
}

void VisitNumbers(const char* element, std::span<const NodeField> fields, const NumberVisitor& visit)
{
    // The name is handed on as a C string, so it must end in a null character, as the literals in
    // the Fields lists do.
    for (const NodeField& f : fields)
        if (f.value.asFloat)
            visit(element, f.value.name.data(), *f.value.asFloat);
}
