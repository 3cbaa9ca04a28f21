# Writes OUTPUT, a C++ source holding every scenario file of SCENARIO_DIR as a string, so that
# neither dravo-emu nor the tests need to find the files at run time.
file(GLOB files ${SCENARIO_DIR}/*.json)
list(SORT files)
set(body "")
set(table "")
foreach(file ${files})
  get_filename_component(name ${file} NAME_WE)
  file(READ ${file} text)
  string(FIND "${text}" ")scenario\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} contains the raw string delimiter")
  endif()
  string(MAKE_C_IDENTIFIER ${name} id)
  string(APPEND body "constexpr char k_${id}[] = R\"scenario(${text})scenario\";\n")
  string(APPEND table "    {\"${name}\", k_${id}},\n")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from emulator/scenarios/*.json by embed_scenarios.cmake; do not edit.
#include \"emulator/scenario/scenario.h\"

namespace emu {
namespace {

${body}
constexpr EmbeddedScenario kScenarios[] = {
${table}};

}  // namespace

std::span<const EmbeddedScenario> EmbeddedScenarios() { return kScenarios; }

}  // namespace emu
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
