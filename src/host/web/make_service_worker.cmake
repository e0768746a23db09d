# Writes the site's service worker (SITE_DIR/sw.js from TEMPLATE): the list
# of the site's files and a version made of their contents, so every build
# that changes a file gets a cache of its own.
file(GLOB_RECURSE files RELATIVE ${SITE_DIR} LIST_DIRECTORIES false ${SITE_DIR}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(contents "")
set(SITE_FILES "'./'")
foreach(name IN LISTS files)
  file(MD5 ${SITE_DIR}/${name} digest)
  string(APPEND contents "${name} ${digest}\n")
  string(APPEND SITE_FILES ", '${name}'")
endforeach()
string(MD5 whole "${contents}")
string(SUBSTRING ${whole} 0 12 SITE_VERSION)
configure_file(${TEMPLATE} ${SITE_DIR}/sw.js @ONLY)
