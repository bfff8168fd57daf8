# Compiles a string table (lines `id "C-escaped text"` between BEGIN and END,
# comments starting with //) into a sorted C++ table for CadStrings.cpp.
# Usage: cmake -DIN=strings.rc -DOUT=CadStringTable.inc -P StringTable.cmake
file(STRINGS "${IN}" lines ENCODING UTF-8)
set(body "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*([0-9]+)[ \t]+(\".*\")[ \t]*$")
    string(APPEND body "    {${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}},\n")
  endif()
endforeach()
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
