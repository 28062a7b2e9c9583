#include "XmlMatrix.h"

#include "XmlElement.h"

#include <string>

void xmlMatrixRead(const XmlElement& element, const char* expectedLabel, float matrix[16])
{
    const std::string& label = element.attribute("Label");
    if (label != expectedLabel) {
        std::printf("Error in xmlMatrixRead, expected label '%s', but found '%s'\n", expectedLabel, label.c_str());
        return;
    }
    char name[4] = {'a', '0', '0', '\0'};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            name[1] = static_cast<char>('0' + row);
            name[2] = static_cast<char>('0' + col);
            matrix[4 * row + col] = element.floatAttribute(name);
        }
    }
}

void xmlMatrixWrite(std::FILE* file, const char* label, const float m[16])
{
    std::fprintf(file, "<Matrix Label=\"%s\"\n", label);
    for (int row = 0; row < 4; ++row) {
        const float* r = m + 4 * row;
        // The blank inside the third value's quotes is part of the format.
        std::fprintf(file, "a%d0=\"%lf\" a%d1=\"%lf\" a%d2=\"%lf \" a%d3=\"%lf\" \n",
                     row, double(r[0]), row, double(r[1]), row, double(r[2]), row, double(r[3]));
    }
    std::fprintf(file, "/>\n");
}
