# The embedded asset table: the pages' build (build/client) compressed into
# a blob that an assembler .incbin puts into read-only data, with a small
# generated source holding the perfect-hash index. The table is rebuilt
# whenever a file of the build changes, appears or goes.

file(GLOB QM_ASSETS_GENERATOR CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/gen_assets.mjs
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/*.mjs
  ${CMAKE_CURRENT_SOURCE_DIR}/context/emit_cpp.mjs)
list(FILTER QM_ASSETS_GENERATOR EXCLUDE REGEX "\\.test\\.mjs$")

# qm_asset_table(TARGET ROOT NAME NAMESPACE): an object library TARGET with
# the table of the files under ROOT as NAMESPACE::NAME(); its header
# NAME.h lies in ${CMAKE_BINARY_DIR}/generated/TARGET.
function(qm_asset_table target root name namespace)
  if(NOT IS_DIRECTORY ${root})
    message(FATAL_ERROR "${root} does not exist: build the pages first (npx react-router build)")
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${root}/*)
  set(out ${CMAKE_BINARY_DIR}/generated/${target})
  add_custom_command(
    OUTPUT ${out}/${name}.cpp ${out}/${name}.h ${out}/${name}.bin
    COMMAND ${QM_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/gen_assets.mjs
      --root ${root} --out-dir ${out} --name ${name} --namespace ${namespace}
    DEPENDS ${files} ${QM_ASSETS_GENERATOR}
    COMMENT "Generating the asset table ${namespace}::${name} from ${root}"
    VERBATIM)
  add_library(${target} OBJECT ${out}/${name}.cpp)
  # The source pulls the blob in with .incbin, which the compiler's own
  # dependency scan does not see.
  set_source_files_properties(${out}/${name}.cpp PROPERTIES OBJECT_DEPENDS ${out}/${name}.bin)
  target_include_directories(${target} PUBLIC ${out})
  target_link_libraries(${target} PUBLIC fw_core)
endfunction()

cmake_path(ABSOLUTE_PATH QM_FRONTEND_DIST BASE_DIRECTORY ${QM_SHELL_DIR} NORMALIZE OUTPUT_VARIABLE QM_PAGES_DIR)
qm_asset_table(quillmere_assets ${QM_PAGES_DIR} embedded_assets quillmere)
set(QM_PAGES_DIR ${QM_PAGES_DIR} PARENT_SCOPE)

# A few fixed files for the serving rules' tests.
qm_asset_table(quillmere_test_assets ${QM_SHELL_DIR}/tests/fixtures/pages fixture_assets quillmere::test)
