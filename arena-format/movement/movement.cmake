# Compiles cs-movement.json into arena_format as arena::movement::embedded_model_text(); the program never opens
# the file. Editing it re-runs only the generator.
set(movement_json "${CMAKE_CURRENT_SOURCE_DIR}/movement/cs-movement.json")
set(movement_text_cpp "${CMAKE_CURRENT_BINARY_DIR}/cs_movement_text.cpp")
add_custom_command(
  OUTPUT "${movement_text_cpp}"
  COMMAND "${CMAKE_COMMAND}" "-DINPUT=${movement_json}" "-DOUTPUT=${movement_text_cpp}"
          "-DFUNCTION=arena::movement::embedded_model_text"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/movement/embed_text.cmake"
  DEPENDS "${movement_json}" "${CMAKE_CURRENT_SOURCE_DIR}/movement/embed_text.cmake"
  COMMENT "Embedding the movement model"
  VERBATIM)
target_sources(arena_format PRIVATE "${movement_text_cpp}")
