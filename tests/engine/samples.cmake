# The samples double as smoke tests: each runs headless to the end and shows what it is about.
add_test(NAME Sample.TweenTestbed COMMAND sample_tween_testbed)
set_tests_properties(Sample.TweenTestbed PROPERTIES PASS_REGULAR_EXPRESSION "OutBack done")
add_test(NAME Sample.SwipeTestbed COMMAND sample_swipe_testbed)
set_tests_properties(Sample.SwipeTestbed PROPERTIES
  PASS_REGULAR_EXPRESSION "mouse right 120 +right.*under the threshold\\) +\\(tap\\)")
# A fresh folder each run, so the demo's run count starts at 1.
add_test(NAME Sample.StoreDemo
  COMMAND sh -c "d=$(mktemp -d) && \"$1\" \"$d\" stars 40 && \"$1\" \"$d\"; rc=$?; rm -rf \"$d\"; exit $rc"
          sh $<TARGET_FILE:sample_store_demo>)
set_tests_properties(Sample.StoreDemo PROPERTIES PASS_REGULAR_EXPRESSION "run 2.*CollectedStars = 40")
