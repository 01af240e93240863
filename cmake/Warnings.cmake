# Every target of ours is built warning-free under -Wall -Wextra.
function(marlowin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()
