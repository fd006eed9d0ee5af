# orc32_add_macros(TARGET name SOURCES src... [OUTPUT_DIR dir]
#                  [INCLUDE_DIRS dir...] [OPTIONS option...])
#
# Compiles each source into OUTPUT_DIR (default: a folder named after the
# target in the current build folder) as <stem>.mac, with a dependency file
# beside it, so that a change to a file a source includes rebuilds exactly
# the sources that include it. INCLUDE_DIRS are searched for #include files
# after the including file's own folder; OPTIONS go to orc32 as they are
# (for example --werror or -dLEVEL=2). A warning does not fail the build
# (--warning-exit-code=0) unless OPTIONS say otherwise. The target `name`
# builds them all; its property ORC32_OUTPUTS lists the compiled files. Two
# sources of one stem would write one file and are refused.
function(orc32_add_macros)
  cmake_parse_arguments(PARSE_ARGV 0 ORC "" "TARGET;OUTPUT_DIR" "SOURCES;INCLUDE_DIRS;OPTIONS")
  if(NOT ORC_TARGET OR NOT ORC_SOURCES)
    message(FATAL_ERROR "orc32_add_macros: TARGET and SOURCES are required")
  endif()
  if(ORC_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "orc32_add_macros: unknown arguments ${ORC_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ORC_OUTPUT_DIR)
    set(ORC_OUTPUT_DIR "${CMAKE_CURRENT_BINARY_DIR}/${ORC_TARGET}")
  endif()
  get_filename_component(output_dir "${ORC_OUTPUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(include_options "")
  foreach(dir IN LISTS ORC_INCLUDE_DIRS)
    get_filename_component(dir "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND include_options "--include-dir=${dir}")
  endforeach()
  set(outputs "")
  foreach(source IN LISTS ORC_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(stem "${source}" NAME_WLE)
    set(output "${output_dir}/${stem}.mac")
    if(output IN_LIST outputs)
      message(FATAL_ERROR "orc32_add_macros: two sources would both become ${output}")
    endif()
    add_custom_command(
      OUTPUT "${output}"
      COMMAND Orc32::orc32 -q -! --warning-exit-code=0 ${include_options} ${ORC_OPTIONS}
              "--output-dir=${output_dir}" "--depfile=${output_dir}/${stem}.d" "${source}"
      DEPENDS "${source}" Orc32::orc32
      DEPFILE "${output_dir}/${stem}.d"
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      COMMENT "Compiling macro ${stem}.mac"
      VERBATIM)
    list(APPEND outputs "${output}")
  endforeach()
  add_custom_target(${ORC_TARGET} ALL DEPENDS ${outputs})
  set_property(TARGET ${ORC_TARGET} PROPERTY ORC32_OUTPUTS ${outputs})
endfunction()
