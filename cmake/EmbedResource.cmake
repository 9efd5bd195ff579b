# Script mode (cmake -P): writes HEADER and SOURCE so that spacehound::Resources::FUNCTION() returns the
# bytes of INPUT. See spacehound_embed_resource in Spacehound.cmake.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")

file(WRITE ${HEADER} "// Generated from ${INPUT}; do not edit.
#pragma once

#include <string_view>

namespace spacehound::Resources {

[[nodiscard]] std::string_view ${FUNCTION}();

} // namespace spacehound::Resources
")

# A final 0 keeps the array non-empty for an empty file; it is not part of the view.
file(WRITE ${SOURCE} "// Generated from ${INPUT}; do not edit.
#include \"Resources/${FUNCTION}.hpp\"

namespace spacehound::Resources {

std::string_view ${FUNCTION}()
{
    static const unsigned char bytes[] = {
    ${bytes}0x00};
    return {reinterpret_cast<const char*>(bytes), sizeof bytes - 1};
}

} // namespace spacehound::Resources
")
