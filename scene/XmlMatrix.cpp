#include "XmlMatrix.h"

#include "XmlElement.h"

#include <string>

void xmlMatrixRead(const XmlElement& element, const char* expectedLabel, float matrix[16])
{
    std::string label(element.attribute("Label"));
    if (label != expectedLabel) {
        std::printf("Error in xmlMatrixRead, expected label '%s', but found '%s'\n", expectedLabel, label.c_str());
        return;
    }
    float* m = matrix;
    xmlReadFields(element, {{"a00", &m[0]},  {"a01", &m[1]},  {"a02", &m[2]},  {"a03", &m[3]},
                            {"a10", &m[4]},  {"a11", &m[5]},  {"a12", &m[6]},  {"a13", &m[7]},
                            {"a20", &m[8]},  {"a21", &m[9]},  {"a22", &m[10]}, {"a23", &m[11]},
                            {"a30", &m[12]}, {"a31", &m[13]}, {"a32", &m[14]}, {"a33", &m[15]}});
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
