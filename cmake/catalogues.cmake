# The message catalogues: each po/<lang>.po compiled with msgfmt (which also checks its formats
# and header), and all of them embedded in the game as a generated .inc, so the package and the
# browser build carry no extra files.
find_program(TWINLANE_MSGFMT msgfmt REQUIRED)
file(GLOB catalogue_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/po/*.po")
list(SORT catalogue_sources)
set(catalogue_files "")
foreach(po IN LISTS catalogue_sources)
  get_filename_component(lang "${po}" NAME_WE)
  set(mo "${CMAKE_BINARY_DIR}/po/${lang}.mo")
  add_custom_command(
    OUTPUT "${mo}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/po"
    COMMAND "${TWINLANE_MSGFMT}" --check -o "${mo}" "${po}"
    DEPENDS "${po}"
    COMMENT "Compiling the ${lang} catalogue"
    VERBATIM)
  list(APPEND catalogue_files "${mo}")
endforeach()
set(catalogues_inc "${CMAKE_BINARY_DIR}/generated/scene/Catalogues.inc")
string(REPLACE ";" "|" catalogue_list "${catalogue_files}")
add_custom_command(
  OUTPUT "${catalogues_inc}"
  COMMAND "${CMAKE_COMMAND}" "-DFILES=${catalogue_list}" "-DOUT=${catalogues_inc}"
          -P "${CMAKE_SOURCE_DIR}/cmake/embed-catalogues.cmake"
  DEPENDS ${catalogue_files} "${CMAKE_SOURCE_DIR}/cmake/embed-catalogues.cmake"
  COMMENT "Embedding the message catalogues"
  VERBATIM)
add_custom_target(catalogue_files DEPENDS "${catalogues_inc}")
add_dependencies(tl_scene catalogue_files)
set_source_files_properties("${CMAKE_SOURCE_DIR}/scene/ui/Catalogues.cpp" PROPERTIES OBJECT_DEPENDS "${catalogues_inc}")
