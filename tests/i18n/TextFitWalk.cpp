// The screens' text-fit check (tests/ui), built into this program too, so it runs in every language.
#include "tests/ui/TextFit.cpp"  // NOLINT(bugprone-suspicious-include)
