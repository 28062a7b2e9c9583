/*
 * Reads and writes a four by four matrix as the attributes of a Matrix element. Both directions
 * take their names and order from xmlMatrixFields, so a value returns to the entry it came from.
 */
#include "XmlMatrix.h"

#include "XmlElement.h"

#include <algorithm>
#include <string>

bool xmlMatrixRead(const XmlElement& element, const char* expectedLabel, float matrix[16])
{
    // Checked before any reading, because xmlReadFields starts by setting every field to 0.
    if (element.attribute("Label") != expectedLabel)
        return false;
    xmlReadFields(element, xmlMatrixFields(matrix));
    return true;
}

std::array<XmlField, 16> xmlMatrixFields(float matrix[16])
{
    static const char* const names[16] = {"a00", "a01", "a02", "a03", "a10", "a11", "a12", "a13",
                                          "a20", "a21", "a22", "a23", "a30", "a31", "a32", "a33"};
    std::array<XmlField, 16> fields;
    // Names run row by row: i = 6 is a12, row 1 and column 2. The fields point into matrix, which
    // must outlive them.
    for (int i = 0; i < 16; ++i)
        fields[std::size_t(i)] = XmlField(names[i], &matrix[i]);
    return fields;
}

void xmlMatrixWrite(std::FILE* file, const char* label, const float m[16])
{
    std::fprintf(file, "<Matrix Label=\"%s\"\n", label);
    float copy[16];
    // XmlField holds pointers to non-const floats, so the const input is copied to be bound.
    std::copy(m, m + 16, copy);
    const std::array<XmlField, 16> fields = xmlMatrixFields(copy);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const XmlField& f = fields[std::size_t(4 * row + column)];
            // The blank inside the third value's quotes is part of the format.
            std::fprintf(file, "%.*s=\"%lf%s\" ", int(f.name.size()), f.name.data(), double(*f.asFloat),
                         column == 2 ? " " : "");
        }
        std::fputs("\n", file);
    }
    std::fprintf(file, "/>\n");
}
