// The main window's tests run over a real app model on a small fixture home. The singleton "WindowTest"
// (module "SpacehoundTest") gives the tests the fixture's paths and the clipboard.
#include "ViewTestSupport.hpp"
#include "WindowTestFixture.hpp"
#include "WindowTestWorld.hpp"

namespace spacehound {

void setUpViewTest(QQmlEngine&)
{
    setUpWindowTestWorld<WindowTestFixture>("WindowTest");
}

} // namespace spacehound
