# The autopilot through the real binary: a short soak with random input mixed in, a sample of
# the level verification (the full run is `make verify-levels`), and the first levels of a
# fresh save, which must all be won.
set(_bot_env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

add_test(NAME Bot.ShortSoak COMMAND twinlane --headless --soak 6 --seed 7)
# Seed 11 goes through every learning level twice under random moves: a license met again after
# its catch once counted again (a streak of 11), and a streak broken over and over must not pass
# for a stuck game.
add_test(NAME Bot.SoakThroughLearningLevels COMMAND twinlane --headless --soak 10 --seed 11)
add_test(NAME Bot.VerifyLevelsSample COMMAND twinlane --headless --verify-levels --levels 4)
add_test(NAME Bot.FirstLevelsOfTypeOne
         COMMAND sh -c "dir=$(mktemp -d) && \"$0\" --headless --bot --type 1 --levels 3 --seed 1 --data-dir \"$dir\"; rc=$?; rm -rf \"$dir\"; exit $rc"
                 $<TARGET_FILE:twinlane>)
set_tests_properties(Bot.ShortSoak Bot.SoakThroughLearningLevels Bot.VerifyLevelsSample Bot.FirstLevelsOfTypeOne PROPERTIES
                     ENVIRONMENT "${_bot_env}" TIMEOUT 600)
set_tests_properties(Bot.FirstLevelsOfTypeOne PROPERTIES FAIL_REGULAR_EXPRESSION "failed stars;stopped")
