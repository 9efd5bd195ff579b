// The cleanup road's tests run the real main window over a real app model on the fixture home. The
// singleton "CleanupTest" (module "SpacehoundTest") is the fixture.
#include "CleanupFixture.hpp"
#include "ViewTestSupport.hpp"
#include "WindowTestWorld.hpp"

namespace spacehound {

void setUpViewTest(QQmlEngine&)
{
    setUpWindowTestWorld<CleanupFixture>("CleanupTest");
}

} // namespace spacehound
