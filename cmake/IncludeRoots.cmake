# The include roots that draw the line between the engine and the game. They are made in the
# build tree at configure time, of links into src/, so the layout of src/ stays as it is:
#
#   PA_ENGINE_ROOT   platform -> src/platform: the whole engine, its internal headers included.
#                    The engine compiles with this root and no other, so an engine source that
#                    names a game header ("match/Ball.h") does not compile.
#   PA_PUBLIC_ROOT   platform/<path> -> one link per public engine header, that is every header
#                    under src/platform that is not in an internal/ folder. What the game, its
#                    tests and the tools see of the engine: a game source that names an internal
#                    header (a backend, an Impl) does not compile.
#   PA_GAME_ROOT     <folder> -> src/<folder> for every game folder (each folder of src/ but
#                    platform), listed in PA_GAME_FOLDERS.
#
# The header globs are CONFIGURE_DEPENDS: a header added, moved or removed re-runs the configure
# step at the next build, which makes the links afresh. Relative includes ("../match/Ball.h")
# get past any include root; tools/include_graph.py refuses those.
function(pa_include_roots src)
  get_filename_component(src ${src} ABSOLUTE)
  set(out ${CMAKE_BINARY_DIR}/include)
  set(engine ${out}/engine)
  set(public ${out}/public)
  set(game ${out}/game)
  # Only links and folders of links are removed here (REMOVE_RECURSE removes a link to a folder,
  # never what it points at), so stale links of moved headers go.
  file(REMOVE_RECURSE ${out})
  file(MAKE_DIRECTORY ${engine} ${public}/platform ${game})
  file(CREATE_LINK ${src}/platform ${engine}/platform SYMBOLIC)

  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${src}/platform ${src}/platform/*.h)
  list(SORT headers)
  foreach(header IN LISTS headers)
    if(header MATCHES "(^|/)internal/")
      continue()
    endif()
    get_filename_component(dir ${public}/platform/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${src}/platform/${header} ${public}/platform/${header} SYMBOLIC)
  endforeach()

  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${src} ${src}/*)
  list(SORT entries)
  set(folders)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${src}/${entry} AND NOT entry STREQUAL "platform")
      list(APPEND folders ${entry})
      file(CREATE_LINK ${src}/${entry} ${game}/${entry} SYMBOLIC)
    endif()
  endforeach()

  set(PA_ENGINE_ROOT ${engine} PARENT_SCOPE)
  set(PA_PUBLIC_ROOT ${public} PARENT_SCOPE)
  set(PA_GAME_ROOT ${game} PARENT_SCOPE)
  set(PA_GAME_FOLDERS ${folders} PARENT_SCOPE)
endfunction()
