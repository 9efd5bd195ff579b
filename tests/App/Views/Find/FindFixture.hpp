#pragma once

#include "AppFixture.hpp"

namespace spacehound {

// The find page's tests run over the real app model in a temporary home with four files named "report"
// of four kinds, sizes and ages, a page a test deletes, and 600 small memos (more than the table lists). The
// singleton "FindFixture" of "SpacehoundTest".
class FindFixture : public AppFixture {
    Q_OBJECT

public:
    FindFixture();
};

} // namespace spacehound
