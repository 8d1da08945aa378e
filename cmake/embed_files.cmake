# Writes to OUTPUT an initialiser list of the FILES: for each, its bytes as a string and its size.
set(entries "")
foreach(path IN LISTS FILES)
  file(SIZE ${path} size)
  file(READ ${path} bytes HEX)
  string(REGEX REPLACE ".." "\\\\x\\0" bytes "${bytes}")
  string(APPEND entries "{\"${bytes}\", ${size}},\n")
endforeach()
file(WRITE ${OUTPUT} "${entries}")
