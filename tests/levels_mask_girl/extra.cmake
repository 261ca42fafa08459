# The level's tests read the host's scene dump; CTest also plays autoplay from launch up to this
# level's script and on into level 5: it ends there, with the coin count at 150 (ten per level
# entered).
target_link_libraries(test_levels_mask_girl PRIVATE zv_host)
foreach(check coins scene)
  add_test(NAME levels_mask_girl_autoplay_into_level_5_${check}
    COMMAND zelvarine --autoplay --until mask_girl --max-seconds 7200 --trace -
      --data-dir ${CMAKE_CURRENT_BINARY_DIR}/host-data/mask_girl_into_level_5_${check})
endforeach()
set_tests_properties(levels_mask_girl_autoplay_into_level_5_coins PROPERTIES LABELS levels_mask_girl
  PASS_REGULAR_EXPRESSION "\"key\":\"TotalGameCoin\",\"value\":150")
set_tests_properties(levels_mask_girl_autoplay_into_level_5_scene PROPERTIES LABELS levels_mask_girl
  PASS_REGULAR_EXPRESSION "4 levels played [^;]*MaskGirlGhost\\); done in School_Boy_View")
