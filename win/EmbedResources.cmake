# cmake -DIN=script.rc -DOUT=file.cpp -P EmbedResources.cmake
# Writes a source file holding the script's bytes and registering them at load.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
get_filename_component(name "${IN}" NAME)
file(WRITE "${OUT}.tmp" "// Generated from ${name}; do not edit.
#include \"win/Resources.h\"

namespace {
const unsigned char script[] = {
${bytes}0x00};
struct Registration {
  Registration() { qvwin::registerResourceScript(script, \"${name}\", script, sizeof script - 1); }
} registration;
}  // namespace
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
