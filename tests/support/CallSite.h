#pragma once
// Where a helper of a test was called from, for its failure messages: a default argument
// `CallSite at = CallSite::Here()` takes the caller's file and line (both compilers the tree is
// built with know these builtins, which std::source_location does not yet give clang 14).

namespace testsupport {

struct CallSite {
    const char* file;
    int line;
    static constexpr CallSite Here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {file, line};
    }
};

}  // namespace testsupport
