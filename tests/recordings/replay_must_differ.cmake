# Replays a recording against end states it cannot reach, and fails unless each replay fails and
# names the difference: a replay that passes whatever it reaches would check nothing.
#   cmake -Dtrickbox=... -Drecording=.../x.json -Dcontent=... -Dwork=... -P replay_must_differ.cmake
get_filename_component(name ${recording} NAME_WE)
get_filename_component(folder ${recording} DIRECTORY)
file(READ ${folder}/${name}.end.json recorded)

# Each case: a name, the changed end state, and what the failure must say.
string(JSON lines LENGTH "${recorded}" analytics)
math(EXPR last "${lines} - 1")
string(JSON fewer_lines REMOVE "${recorded}" analytics ${last})
string(JSON save MEMBER "${recorded}" saves 0)
string(JSON other_save SET "${recorded}" saves ${save} "{\"changed\": true}")
string(JSON extra_save SET "${recorded}" saves Extra "{}")
set(cases
    fewer_lines "${last} analytics lines recorded, ${lines} replayed"
    other_save "the save item ${save}: recorded"
    extra_save "the save item Extra was not written")

list(LENGTH cases n)
math(EXPR n "${n} / 2 - 1")
foreach(i RANGE ${n})
  math(EXPR at "${i} * 2")
  math(EXPR said_at "${at} + 1")
  list(GET cases ${at} case)
  list(GET cases ${said_at} said)
  set(dir ${work}/${case})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${recording} ${dir}/session.json)
  file(WRITE ${dir}/session.end.json "${${case}}")
  execute_process(COMMAND ${trickbox} --replay ${dir}/session.json --content ${content}
                          --data-dir ${dir}/data
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 0)
    message(FATAL_ERROR "${case}: the replay passed against a changed end state:\n${out}${err}")
  endif()
  string(FIND "${out}" "diverged after" diverged)
  string(FIND "${out}" "${said}" named)
  if(diverged EQUAL -1 OR named EQUAL -1)
    message(FATAL_ERROR "${case}: expected a divergence naming \"${said}\", got:\n${out}${err}")
  endif()
endforeach()
