# SPDX-License-Identifier: GPL-3.0-or-later
# Writes a C++ source that holds the bytes of INPUT as velmora::BuiltInModel.
# Run as: cmake -DINPUT=<model file> -DOUTPUT=<source> -P embedmodel.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
    "// Written by embedmodel.cmake from the language model file; do not edit.\n"
    "#include <array>\n#include <span>\n\n"
    "namespace velmora {\n\n"
    "namespace {\nconstexpr std::array<unsigned char, ${size}> ModelBytes{\n${bytes}};\n}\n\n"
    "extern const std::span<const unsigned char> BuiltInModel;\n"
    "const std::span<const unsigned char> BuiltInModel(ModelBytes);\n\n"
    "} // namespace velmora\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
