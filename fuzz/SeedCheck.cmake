# The fuzz targets' harnesses built without the fuzzer, each a program
# that reads seed files and says which it read and which it refused; the
# seeds test runs them over every target's seeds. Included by the tests.
set(tw_seed_readers
  archive:ArchiveFuzz:uibase
  list:ListFuzz:diagcore
  graphic:GraphicFuzz:diagcore
  shape:ShapeFuzz:diagcore
  symdef:SymDefFuzz:diagcore
  layer:LayerFuzz:diagcore
  symlib:SymLibFuzz:diagcore
  symtext:SymTextFuzz:diagcore
  doc:DocFuzz:diagcore
  drawingfile:DrawingFileFuzz:diagcore
  route:RouteFuzz:diagcore)
set(tw_seed_reader_files "")
set(tw_seed_reader_targets "")
foreach(entry IN LISTS tw_seed_readers)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 source)
  list(GET parts 2 lib)
  add_executable(${name}_seed_reader ${CMAKE_SOURCE_DIR}/fuzz/${source}.cpp ${CMAKE_SOURCE_DIR}/fuzz/SeedCheck.cpp)
  target_link_libraries(${name}_seed_reader PRIVATE ${lib})
  list(APPEND tw_seed_reader_files "${name}=$<TARGET_FILE:${name}_seed_reader>")
  list(APPEND tw_seed_reader_targets ${name}_seed_reader)
endforeach()
# The route harness builds its scenes with the tests' scene support.
target_sources(route_seed_reader PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/RouteScene.cpp)
# The drawing targets' seeds are written by the model itself.
add_executable(doc_seed_writer ${CMAKE_SOURCE_DIR}/fuzz/DocSeeds.cpp)
target_link_libraries(doc_seed_writer PRIVATE diagcore)
